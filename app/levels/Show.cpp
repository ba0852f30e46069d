#include "Show.h"

#include <iostream>

int RunShow(int, char**) {
    std::cerr << "rootswing-levels show: not available in this build\n";
    return 2;
}
