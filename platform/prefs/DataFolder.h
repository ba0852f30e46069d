#pragma once
// The folder that holds the player's data: $XDG_DATA_HOME/rootswing, else
// ~/.local/share/rootswing.
#include <filesystem>

// Computes the folder and creates it if missing. Returns an empty path (after an error
// line) when no home can be found or the folder cannot be created.
std::filesystem::path DataFolder();
