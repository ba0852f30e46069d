// rootswing-levels: checks, solves and measures levels on the game's own rules, headless.
#include <string>
#include <vector>

#include "LevelsTool.h"
#include "Show.h"
#include "app/lib/AllTypes.h"

int main(int argc, char** argv) {
    if (!RegisterAllTypes()) return 1;
    if (argc >= 2 && std::string(argv[1]) == "show") return RunShow(argc - 2, argv + 2);
    std::vector<std::string> args(argv + 1, argv + argc);
    return LevelsTool::Run(args);
}
