// The members of AppState that a run's actions may change, and those they must
// leave alone (the side tab, the picture's view), as one comparable record for
// the shell's tests.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "app/state/app_state.h"

namespace app {

struct Seen {
    std::string status;
    uint32_t sideTab;
    bool running;
    HandleId task, lastTask;
    double progress;
    std::string progressText;
    uint32_t field;
    double scale, centreX, centreY;
    bool fitRequested;
    bool done;  // of the results
    std::string problem;
    double seconds;
    std::string analysedTitle;

    friend bool operator==(const Seen&, const Seen&) = default;
};

inline Seen seen(const AppState& s)
{
    const PictureState& p = s.picture;
    return {s.status.std_string(),
            s.sideTab,
            s.running,
            s.task,
            s.lastTask,
            s.progress,
            s.progressText.std_string(),
            p.field,
            p.scale,
            p.centreX,
            p.centreY,
            p.fitRequested,
            s.results.done,
            s.results.problem.std_string(),
            s.results.seconds,
            s.analysedDoc.title.std_string()};
}

inline void PrintTo(const Seen& s, std::ostream* out)
{
    *out << "{status \"" << s.status << "\", sideTab " << s.sideTab << ", running " << s.running
         << ", task " << s.task << ", lastTask " << s.lastTask << ", progress " << s.progress
         << " \"" << s.progressText << "\", field " << s.field << ", view " << s.scale << " "
         << s.centreX << " " << s.centreY << " " << s.fitRequested << ", results done " << s.done
         << " \"" << s.problem << "\" " << s.seconds << " s, analysed \"" << s.analysedTitle
         << "\"}";
}

}  // namespace app
