// The entry point on POSIX systems: arguments arrive as the bytes typed,
// UTF-8 on this system.
#include "host/host_main.h"

int main(int argc, char** argv) { return tovak::host::RunTovakomf({argv + 1, argv + argc}); }
