#pragma once
#include <string>

namespace cwtest {

struct ProcessResult {
    int code = -1;       // the exit code; -1 when it did not start or a signal ended it
    std::string output;  // stdout and stderr
};

// Runs a command line through the shell and collects what it writes.
ProcessResult RunCommand(const std::string& commandLine);

// The counterweight binary under test: $CW_COUNTERWEIGHT, else the release build's.
std::string CounterweightBinary();

// Runs the binary with the dummy SDL drivers; `env` holds more VAR=value assignments for it.
ProcessResult RunCounterweight(const std::string& args, const std::string& env = "");

}  // namespace cwtest
