#pragma once
// Stores a level's solution in its file: the LevelSolution component of the top object,
// replaced or added; the rest of the file keeps its text.
#include <filesystem>
#include <string>

#include "game/levels/MoveGraph.h"

bool WriteSolution(const std::filesystem::path& file, const Levels::LevelFigures& figures, std::string& error);

// JSON on one line with the spacing of the hand-written level files: {"a": 1, "b": [2, 3]}.
#include "platform/assets/Json.h"
std::string OneLine(const Json& j);
