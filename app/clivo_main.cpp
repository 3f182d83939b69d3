// app/clivo_main.cpp: the process's entry, compiled into the clivo executable
// alone: the shell's libraries stay free of a main of their own, so that the
// test programs that link them can bring theirs.
#include <csignal>

#include "app/main/app_main.h"
#include "quorin-runtime/stack_guard/guarded_main.h"
#include "quorin-runtime/ui/app/run/run_app.h"

// The native entry: the runtime's one-time start-up (the command line kept for
// the run), then the application entry under the guarded main, which turns a
// stack overflow into a message and status 101. A write past the process's
// file-size limit would end the program, unsaved, by SIGXFSZ; ignored, the
// write fails with EFBIG and the save says so like any failed save.
int main(int argc, char** argv)
{
    std::signal(SIGXFSZ, SIG_IGN);
    quorin::set_program_arguments(argc, argv);
    return quorin::run_guarded_main(app::app_main);
}
