/*
 * Passes the process arguments to runCommandLine and returns its exit code.
 */
#include "app/cli/CommandLine.h"

int main(int argc, char** argv) { return tessera::runCommandLine(argc, argv); }
