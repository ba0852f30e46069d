#pragma once
// A root's colour label, as authored. No rule of play reads it: a socket matches by
// belonging to the root, never by colour.
enum class MatColor { Yellow = 0, Blue = 1, Green = 2, Pink = 3, Red = 4 };
