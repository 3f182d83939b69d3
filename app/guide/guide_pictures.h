// app/guide/guide_pictures.h: the guide's 14 pictures, which the program
// carries inside itself, and their files in the data folder, where the guide's
// Markdown view loads them from. The pictures are screenshots of the program's
// main window, made by tools/guide_pictures from app/guide/pictures/.
#pragma once
#include "app/guide/guide_window.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

struct GuidePicture {
    quorin::Str name;  // the file name, "model.jpg"
    quorin::Str data;  // the JPEG file's bytes

    friend bool operator==(const GuidePicture&, const GuidePicture&) = default;
};

// The 14 pictures in byte order of their names ("drawdown-model.jpg" before
// "drawdown.jpg"), a fresh list on each call.
quorin::Array<GuidePicture> guide_images();

// The window's appear handler: makes the folder "guide" in the data folder
// "Clivo" and writes each picture whose file there is missing or has another
// size than the picture. A file of the right size is left alone whatever it
// holds, so an opening with every file in place writes nothing. Failures are
// ignored (the view shows a missing picture as its alternative text), and the
// folder becomes the state's in every case.
void install_guide_images(GuideState& state);

}  // namespace app
