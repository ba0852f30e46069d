/*
 * Hands its arguments to LevelShow::Run, which writes messages to stderr.
 */
#include "Show.h"

#include <iostream>

#include "app/lib/LevelShow.h"

int RunShow(int argc, char** argv) { return LevelShow::Run(argc, argv, std::cerr); }
