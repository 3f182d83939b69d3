// quorin-runtime/ui/app/run/program_arguments.cpp: the command line kept for
// run_app, and the files it asks to open. Apart from run_app.cpp so that a
// program using only these links no window system.
#include "quorin-runtime/ui/app/run/run_app.h"

namespace quorin {

std::vector<std::string>& program_arguments()
{
    static std::vector<std::string> arguments;  // set once by main, before any other thread
    return arguments;
}

void set_program_arguments(int argc, const char* const* argv)
{
    std::vector<std::string>& arguments = program_arguments();
    arguments.clear();
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
}

std::vector<Str> files_to_open(std::span<const std::string> arguments)
{
    std::vector<Str> files;
    for (const std::string& a : arguments) {
        if (!a.empty() && !a.starts_with('-'))
            files.push_back(Str(a));
    }
    return files;
}

}  // namespace quorin
