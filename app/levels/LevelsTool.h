#pragma once
// The subcommands of rootswing-levels as a library, so tests run them in-process.
#include <iostream>
#include <string>
#include <vector>

namespace LevelsTool {
inline constexpr int kExitOk = 0;
inline constexpr int kExitBroken = 1;    // a level breaks a rule or cannot be won
inline constexpr int kExitBadUsage = 2;  // bad usage or an unreadable level

// args: everything after the program's name. Results go to out, broken rules and errors to err.
int Run(const std::vector<std::string>& args, std::ostream& out = std::cout, std::ostream& err = std::cerr);
}  // namespace LevelsTool
