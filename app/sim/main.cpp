// rootswing-sim: the game without window or sound, driven by a script, writing a trace.
#include <iostream>
#include <string>
#include <vector>

#include "app/lib/AllTypes.h"
#include "app/lib/Simulator.h"

int main(int argc, char** argv) {
    if (!RegisterAllTypes()) return 1;
    std::vector<std::string> args(argv + 1, argv + argc);
    SimArguments parsed = ParseSimArguments(args);
    if (!parsed.ok) {
        std::cerr << "rootswing-sim: " << parsed.error << "\n";
        return Simulator::kExitBadArguments;
    }
    if (parsed.options.help) {
        std::cout << SimUsage();
        return 0;
    }
    return Simulator::Run(parsed.options, std::cout, std::cerr);
}
