// Entry point of the counterweight shell.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("counterweight: the shell is not wired yet");
    return 0;
}
