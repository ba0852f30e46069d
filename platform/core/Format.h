#pragma once
// Composite formatting: every "{0}" in format stands for the argument.
#include <string>
#include <string_view>

std::string Format(std::string_view format, std::string_view arg0);
std::string Format(std::string_view format, int arg0);
