// SPDX-License-Identifier: MIT
// One save of the log, for a test that runs it under a tracer: reads the new log (UTF-8)
// from the file named by its argument, saves it as "lines.txt" in the working folder and
// writes the outcome to standard output: "saved", or the error's kind and message. The save
// is marked out by a getppid() call on each side, so that a trace shows which of the
// process's system calls are the save's.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "logfile/log_file.h"
#include "scoring/errors.h"
#include "scoring/utf8.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        static_cast<void>(std::fputs("usage: save_log_once <new log in UTF-8>\n", stderr));
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::u16string log = scoring::DecodeUtf8(bytes);

    std::string outcome;
    ::getppid();
    try {
        logfile::SaveLog(log);
        outcome = "saved";
    } catch (const scoring::EWriteError& error) {
        outcome = "EWriteError " + scoring::EncodeUtf8(error.message());
    } catch (const scoring::EFCreateError& error) {
        outcome = "EFCreateError " + scoring::EncodeUtf8(error.message());
    }
    ::getppid();
    // The test reads the outcome: one that did not reach it is a failed run.
    if (std::fputs(outcome.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) return 1;
    return 0;
}
