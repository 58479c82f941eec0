#include <cstdio>

int main()
{
    std::fputs("ZembraPPNKOVAQEL: the windows of the program are not built yet.\n", stderr);
    return 1;
}
