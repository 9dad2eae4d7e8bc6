/*
 * Passes the arguments after the program name to runCli and returns its exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/GameSetup.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return bd::runCli(args, bd::gameSetup(), BUSDRIVE_VERSION, std::cin, std::cout, std::cerr);
}
