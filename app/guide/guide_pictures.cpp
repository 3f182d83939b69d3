// app/guide/guide_pictures.cpp: the pictures' bytes and their files.
//
// The JPEG files of app/guide/pictures/ are assembled into the read-only data
// of this object as they are (CLIVO_GUIDE_PICTURES names that folder), so the
// program carries exactly the committed bytes and nothing decodes them here.
#include "app/guide/guide_pictures.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "quorin-runtime/stdlib/data_dir.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/stdlib/paths.h"

// Each picture's bytes between two symbols; a macro, since only the assembler
// can take a file's bytes as they are.
#define CLIVO_GUIDE_PICTURE(symbol, file)                                                          \
    asm(".pushsection .rodata.clivo_guide_pictures,\"a\"\n"                                        \
        ".global clivo_guide_" #symbol "_begin\n"                                                  \
        ".global clivo_guide_" #symbol "_end\n"                                                    \
        "clivo_guide_" #symbol "_begin:\n"                                                         \
        ".incbin \"" CLIVO_GUIDE_PICTURES "/" file "\"\n"                                          \
        "clivo_guide_" #symbol "_end:\n"                                                           \
        ".popsection\n");                                                                          \
    extern "C" const char clivo_guide_##symbol##_begin[];                                          \
    extern "C" const char clivo_guide_##symbol##_end[];

CLIVO_GUIDE_PICTURE(analysis, "analysis.jpg")
CLIVO_GUIDE_PICTURE(draw, "draw.jpg")
CLIVO_GUIDE_PICTURE(drawdown_model, "drawdown-model.jpg")
CLIVO_GUIDE_PICTURE(drawdown, "drawdown.jpg")
CLIVO_GUIDE_PICTURE(embankment, "embankment.jpg")
CLIVO_GUIDE_PICTURE(mesh, "mesh.jpg")
CLIVO_GUIDE_PICTURE(model, "model.jpg")
CLIVO_GUIDE_PICTURE(nails, "nails.jpg")
CLIVO_GUIDE_PICTURE(results, "results.jpg")
CLIVO_GUIDE_PICTURE(seepage, "seepage.jpg")
CLIVO_GUIDE_PICTURE(sheetpile, "sheetpile.jpg")
CLIVO_GUIDE_PICTURE(soils, "soils.jpg")
CLIVO_GUIDE_PICTURE(support, "support.jpg")
CLIVO_GUIDE_PICTURE(water, "water.jpg")

namespace app {
namespace {

using quorin::Str;

struct CarriedPicture {
    const char* name;
    const char* begin;
    const char* end;
};

// In byte order of the names.
const CarriedPicture carried[] = {
    {"analysis.jpg", clivo_guide_analysis_begin, clivo_guide_analysis_end},
    {"draw.jpg", clivo_guide_draw_begin, clivo_guide_draw_end},
    {"drawdown-model.jpg", clivo_guide_drawdown_model_begin, clivo_guide_drawdown_model_end},
    {"drawdown.jpg", clivo_guide_drawdown_begin, clivo_guide_drawdown_end},
    {"embankment.jpg", clivo_guide_embankment_begin, clivo_guide_embankment_end},
    {"mesh.jpg", clivo_guide_mesh_begin, clivo_guide_mesh_end},
    {"model.jpg", clivo_guide_model_begin, clivo_guide_model_end},
    {"nails.jpg", clivo_guide_nails_begin, clivo_guide_nails_end},
    {"results.jpg", clivo_guide_results_begin, clivo_guide_results_end},
    {"seepage.jpg", clivo_guide_seepage_begin, clivo_guide_seepage_end},
    {"sheetpile.jpg", clivo_guide_sheetpile_begin, clivo_guide_sheetpile_end},
    {"soils.jpg", clivo_guide_soils_begin, clivo_guide_soils_end},
    {"support.jpg", clivo_guide_support_begin, clivo_guide_support_end},
    {"water.jpg", clivo_guide_water_begin, clivo_guide_water_end},
};

}  // namespace

quorin::Array<GuidePicture> guide_images()
{
    quorin::Array<GuidePicture> pictures;
    for (const CarriedPicture& p : carried)
        pictures.push(GuidePicture{Str(p.name), Str(std::string_view(p.begin, p.end - p.begin))});
    return pictures;
}

void install_guide_images(GuideState& state)
{
    const Str folder = quorin::path_join(quorin::data_dir(Str("Clivo")), Str("guide"));
    (void)quorin::create_dir(folder);
    for (const GuidePicture& picture : guide_images()) {
        const Str path = quorin::path_join(folder, picture.name);
        const std::optional<int64_t> size = quorin::file_size(path);
        if (!size || *size != picture.data.size())
            (void)quorin::write_bytes(path, picture.data);
    }
    state.folder = folder;
}

}  // namespace app
