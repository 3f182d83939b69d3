// tests/app/viewport/recording_lines.cpp: display lists as lines of text.
#include "tests/app/viewport/recording_lines.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <variant>

#include "quorin-runtime/ui/render/text.h"

namespace app {
namespace {

using quorin::Affine;
using quorin::DisplayList;
using quorin::Path;
using quorin::PathElement;
using quorin::PathVerb;
using quorin::Rgba32;
using quorin::StrokeCap;
using quorin::StrokeJoin;

const char* join_name(StrokeJoin join)
{
    switch (join) {
    case StrokeJoin::bevel:
        return "bevel";
    case StrokeJoin::miter:
        return "miter";
    case StrokeJoin::round:
        return "round";
    }
    return "?";
}

const char* cap_name(StrokeCap cap)
{
    switch (cap) {
    case StrokeCap::butt:
        return "butt";
    case StrokeCap::square:
        return "square";
    case StrokeCap::round:
        return "round";
    }
    return "?";
}

std::string point_text(quorin::Point p)
{
    return recording_point(p.x, p.y);
}

std::string path_text(const Path& path)
{
    std::string out = "pts=";
    bool open = false;  // a subpath's bracket is open
    for (const PathElement e : path_elements(path)) {
        if (e.verb == PathVerb::move_to) {
            out += open ? ")(" : "(";
            open = true;
            out += point_text(e.p);
            continue;
        }
        out += open ? " " : "(";
        open = true;
        switch (e.verb) {
        case PathVerb::move_to:
        case PathVerb::line_to:
            out += point_text(e.p);
            break;
        case PathVerb::quad_to:
            out += "q " + point_text(e.c1) + " " + point_text(e.p);
            break;
        case PathVerb::curve_to:
            out += "c " + point_text(e.c1) + " " + point_text(e.c2) + " " + point_text(e.p);
            break;
        case PathVerb::close_path:
            out += "Z";
            break;
        }
    }
    out += open ? ")" : "()";
    return out;
}

std::string transform_text(const Affine& t)
{
    if (t == Affine{})
        return "";
    return " transform=(" + recording_number(t.a) + "," + recording_number(t.b) + "," +
           recording_number(t.c) + "," + recording_number(t.d) + "," + recording_number(t.e) + "," +
           recording_number(t.f) + ")";
}

void add_lines(const DisplayList& list, const std::string& indent, std::vector<std::string>& out);

struct LineWriter {
    const std::string& indent;
    std::vector<std::string>& out;

    void operator()(const quorin::FillPath& f) const
    {
        out.push_back(indent + "fill " + recording_colour(f.colour) +
                      (f.even_odd ? " evenodd " : " nonzero ") + path_text(f.path) +
                      transform_text(f.transform));
    }

    void operator()(const quorin::StrokePath& s) const
    {
        std::string dashes = "[";
        for (size_t i = 0; i < s.style.dashes.size(); ++i)
            dashes += (i ? "," : "") + recording_number(s.style.dashes[i]);
        dashes += "]";
        if (s.style.dash_offset != 0.0)
            dashes += " offset=" + recording_number(s.style.dash_offset);
        std::string caps = cap_name(s.style.start_cap);
        if (s.style.end_cap != s.style.start_cap)
            caps += std::string("/") + cap_name(s.style.end_cap);
        out.push_back(indent + "stroke " + recording_colour(s.colour) +
                      " w=" + recording_number(s.style.width) + " dashes=" + dashes +
                      " join=" + join_name(s.style.join) + " caps=" + caps + " " +
                      path_text(s.path) + transform_text(s.transform));
    }

    void operator()(const quorin::GradientFill& g) const
    {
        out.push_back(indent + "gradient fill stops=" +
                      std::to_string(g.gradient ? g.gradient->stops.size() : 0) +
                      (g.even_odd ? " evenodd " : " nonzero ") + path_text(g.path) +
                      transform_text(g.transform));
    }

    void operator()(const quorin::GradientStroke& g) const
    {
        out.push_back(indent + "gradient stroke stops=" +
                      std::to_string(g.gradient ? g.gradient->stops.size() : 0) +
                      " w=" + recording_number(g.style.width) + " " + path_text(g.path) +
                      transform_text(g.transform));
    }

    void operator()(const quorin::PushLayer& l) const
    {
        // The rule and the mode only where they differ from the canvas's clips.
        out.push_back(indent + "clip opacity=" + recording_number(l.opacity) +
                      (l.even_odd ? " evenodd" : "") +
                      (l.blend != quorin::BlendMode::none ? " blend=" + std::to_string(int(l.blend))
                                                          : std::string()) +
                      " " + path_text(quorin::layer_clip(l)) + transform_text(l.transform));
    }

    void operator()(const quorin::PopLayer&) const { out.push_back(indent + "pop"); }

    void operator()(const quorin::DrawText& t) const
    {
        const quorin::TextLayout& layout = *t.layout;
        std::string line = indent + "text \"" + std::string(quorin::layout_text(layout)) + "\" " +
                           recording_colour(t.colour_override.value_or(layout.colour)) +
                           " at=" + recording_point(t.transform.e, t.transform.f);
        const double angle = std::atan2(t.transform.b, t.transform.a) * 180.0 / std::numbers::pi;
        if (recording_number(angle) != "0")
            line += " angle=" + recording_number(angle);
        line += " box=" + recording_number(layout.width) + "x" + recording_number(layout.height);
        if (t.halo)
            line += " halo=" + recording_number(t.halo->width) +
                    " halo_colour=" + recording_colour(t.halo->colour);
        else
            line += " halo=0";
        out.push_back(line);
    }

    void operator()(const quorin::DrawImage& i) const
    {
        out.push_back(indent + "image " + recording_number(i.image->width) + "x" +
                      recording_number(i.image->height) +
                      " opacity=" + recording_number(i.opacity) + transform_text(i.transform));
    }

    void operator()(const quorin::DrawPicture& p) const
    {
        out.push_back(indent + "picture " + recording_number(p.picture->width) + "x" +
                      recording_number(p.picture->height) + transform_text(p.transform));
        add_lines(p.picture->list, indent + "  ", out);
    }

    void operator()(const quorin::DrawList& l) const
    {
        out.push_back(indent + "list" + transform_text(l.transform));
        add_lines(*l.list, indent + "  ", out);
    }
};

void add_lines(const DisplayList& list, const std::string& indent, std::vector<std::string>& out)
{
    for (const quorin::DrawCommand& command : list.commands)
        std::visit(LineWriter{indent, out}, command);
}

}  // namespace

std::string recording_number(double v)
{
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    const double rounded = std::round(v * 100.0) / 100.0;
    std::string text(size_t(std::snprintf(nullptr, 0, "%.2f", rounded)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.2f", rounded);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string recording_point(double x, double y)
{
    return recording_number(x) + "," + recording_number(y);
}

std::string recording_colour(Rgba32 colour)
{
    return std::to_string(colour & 0xFF) + "," + std::to_string(colour >> 8 & 0xFF) + "," +
           std::to_string(colour >> 16 & 0xFF) + "," + std::to_string(colour >> 24);
}

std::vector<std::string> recording_lines(const DisplayList& list)
{
    std::vector<std::string> lines;
    add_lines(list, "", lines);
    return lines;
}

std::vector<std::string> lines_starting(const std::vector<std::string>& lines,
                                        std::string_view prefix)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.starts_with(prefix))
            kept.push_back(line);
    }
    return kept;
}

}  // namespace app
