// app/model_panel/soils_tab.cpp: the Soils tab's views.
#include "app/model_panel/soils_tab.h"

#include <utility>

#include "app/model_panel/tab_layout.h"
#include "app/viewport/model_layer.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Box;
using quorin::entry_colour;
using quorin::FontWeight;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeEntry;

constexpr TabView soils_view{view_salt_of("soils tab")};

// "c 10  φ 30°  γ 18": the three texts as typed.
Str soil_summary(const Soil& soil)
{
    Str text("c ");
    text += soil.c;
    text += "  \u03c6 ";
    text += soil.phi;
    text += "\u00b0  \u03b3 ";
    text += soil.gamma;
    return text;
}

void soil_list(const Box<TabProps>& props, const Document& doc, const PictureState& picture)
{
    table_rows(props, 0, doc.soils.size(), 140, [&](int64_t k) {
        const Soil soil = doc.soils.at(k);
        const bool selected = soil.id == picture.soil;
        quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
        quorin::Spacer();
        quorin::frame({.width = 16, .height = 16});
        quorin::background(soil_colour(k), 3);
        quorin::Text(soil.name);
        quorin::font(13.0, selected ? FontWeight::semibold : FontWeight::regular);
        quorin::Spacer();
        quorin::Text(soil_summary(soil));
        quorin::font(11.0, std::nullopt);
        quorin::foreground(entry_colour(ThemeEntry::secondary));
        remove_button("Remove this soil"_s, quorin::make_closure<void()>([props, k] {
                          remove_soil(props->documentPlace(), props->picturePlace(),
                                      props->onCommit, k);
                      }));
        quorin::end();
        quorin::padding(4, 8, 4, 8);
        quorin::background(selected ? selected_row_colour : entry_colour(ThemeEntry::clear), 5);
        quorin::onTap(
            [props, k] { select_soil(props->documentPlace(), props->picturePlace(), k); });
    });
}

// The editor's number fields in order, each section's first with its heading;
// the Water section's toggle and B̄ follow them.
struct SoilField {
    const char* heading;  // null: the section goes on
    const char* label;
    const char* unit;
    Str Soil::*field;
};
constexpr SoilField soil_fields[] = {
    {"Weight", "Unit weight \u03b3", "kN/m\u00b3", &Soil::gamma},
    {nullptr, "Saturated unit weight \u03b3sat", "kN/m\u00b3", &Soil::gammaSat},
    {"Strength (Mohr-Coulomb)", "Cohesion c\u2032", "kPa", &Soil::c},
    {nullptr, "Friction angle \u03c6\u2032", "\u00b0", &Soil::phi},
    {nullptr, "Dilation angle \u03c8", "\u00b0", &Soil::psi},
    {"Stiffness", "Young's modulus E\u2032", "kPa", &Soil::e},
    {nullptr, "Poisson's ratio \u03bd\u2032", "", &Soil::nu},
    {"Water", "Permeability kx", "m/s", &Soil::kx},
    {nullptr, "Permeability ky", "m/s", &Soil::ky},
    {nullptr, "Pore pressure ratio ru", "", &Soil::ru},
};

// One number_field of the soil at position k.
void soil_number(const Box<TabProps>& props, int64_t k, const char* label, const char* unit,
                 Str Soil::*field)
{
    number_field(Str(label), Str(unit),
                 item_place(props->documentPlace, &Document::soils, k, field), false);
}

// `soil` is a copy: the item places may give the document a soil list of its own.
void soil_editor(const Box<TabProps>& props, Soil soil, int64_t k)
{
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::open_stack(StackKind::vstack, 5, Alignment::centre);

    quorin::open_stack(StackKind::hstack, 6, Alignment::centre);
    quorin::Text("Name"_s);
    quorin::font(13.0, std::nullopt);
    wide_and_leading();
    cell_field(item_place(props->documentPlace, &Document::soils, k, &Soil::name), 182, false,
               false);
    quorin::end();

    for (const SoilField& f : soil_fields) {
        if (f.heading != nullptr)
            section_heading(Str(f.heading));
        soil_number(props, k, f.label, f.unit, f.field);
    }
    quorin::Toggle("Drains freely in a rapid drawdown"_s,
                   item_place(props->documentPlace, &Document::soils, k, &Soil::drains));
    quorin::font(13.0, std::nullopt);
    wide_and_leading();
    if (!soil.drains)
        soil_number(props, k, "B\u0304 in a rapid drawdown", "", &Soil::bbar);
    hint("For an undrained clay, give its undrained strength as c\u2032 with \u03c6\u2032 = 0. "
         "The stiffness hardly changes the factor of safety; it sets the size of the "
         "displacements."_s);

    quorin::end();
    quorin::end();
}

}  // namespace

void soils_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit)
{
    const Box<TabProps> props = open_tab_view(soils_view, std::move(documentPlace),
                                              std::move(picturePlace), std::move(onCommit));
    const Document& doc = props->documentPlace();
    const PictureState& picture = props->picturePlace();

    soil_list(props, doc, picture);
    add_button_row(ToolDrawing::add_soil, "Add a soil"_s, quorin::make_closure<void()>([props] {
                       add_soil(props->documentPlace(), props->picturePlace(), props->onCommit);
                   }));
    int64_t selected = -1;
    for (int64_t k = 0; k < doc.soils.size() && selected < 0; ++k) {
        if (doc.soils.at(k).id == picture.soil)
            selected = k;
    }
    if (selected >= 0)
        soil_editor(props, doc.soils.at(selected), selected);
    else
        quorin::Spacer();
    close_tab_view();
}

}  // namespace app
