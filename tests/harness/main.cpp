// tests/harness/main.cpp: clivo-harness, the panel harness (harness_options.h
// says what it is for). The command line is read and the document loaded
// before run_app; a bad option ends with status 2 and no window.
#include <string_view>
#include <utility>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stack_guard/guarded_main.h"
#include "quorin-runtime/ui/app/run/run_app.h"
#include "tests/harness/app/harness_options.h"
#include "tests/harness/app/harness_view.h"

namespace {

std::vector<std::string_view> arguments;

int harness_main()
{
    const harness::ParsedOptions parsed = harness::parse_harness_options(arguments);
    if (const int status = harness::start_status(parsed.error, stderr); status != 0)
        return status;
    harness::PreparedState prepared = harness::prepare_harness_state(parsed.options);
    if (const int status = harness::start_status(prepared.error, stderr); status != 0)
        return status;
    quorin::run_app(quorin::Str("Clivo harness"), 1360.0, 860.0, 0,
                    quorin::make_closure<void()>(
                        [initial = std::move(prepared.state)] { harness::harness_view(initial); }));
}

}  // namespace

int main(int argc, char** argv)
{
    quorin::set_program_arguments(argc, argv);
    arguments.assign(argv + 1, argv + argc);
    return quorin::run_guarded_main(harness_main);
}
