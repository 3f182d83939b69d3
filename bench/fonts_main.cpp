// The main of the benchmarks that set text: they use the pinned fonts of
// tests/fonts.conf unless FONTCONFIG_FILE already names others, so their
// numbers do not depend on the fonts installed on the machine.
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("FONTCONFIG_FILE", CLIVO_FONTS_CONF, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
