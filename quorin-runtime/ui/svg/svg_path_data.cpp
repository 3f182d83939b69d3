// quorin-runtime/ui/svg/svg_path_data.cpp: the path data reader and the arcs.
#include "quorin-runtime/ui/svg/svg_path_data.h"

#include <cmath>

#include "quorin-runtime/ui/svg/svg_values.h"

namespace quorin {
namespace {

constexpr double quarter_turn = M_PI / 2.0;

// An ellipse about `centre` with radii rx, ry whose axes are turned by phi.
struct Ellipse {
    Point centre;
    double rx, ry;
    double cos_phi, sin_phi;
};

// The point at parameter angle t, offset by k times the tangent (dx/dt, dy/dt).
Point ellipse_point(const Ellipse& e, double t, double k)
{
    const double ux = std::cos(t) - k * std::sin(t);
    const double uy = std::sin(t) + k * std::cos(t);
    return Point{e.centre.x + e.rx * e.cos_phi * ux - e.ry * e.sin_phi * uy,
                 e.centre.y + e.rx * e.sin_phi * ux + e.ry * e.cos_phi * uy};
}

// Appends the arc from angle t1 through the turn dt (either sign) as cubics of
// equal turns of at most a quarter each, ending exactly at `end`.
void add_arc_segments(Path& path, const Ellipse& e, double t1, double dt, Point end)
{
    // A turn of exactly a quarter is one segment despite rounding in its angles.
    const int n = std::max(1, int(std::ceil(std::fabs(dt) / quarter_turn - 1e-7)));
    const double delta = dt / n;
    const double k = 4.0 / 3.0 * std::tan(delta / 4.0);
    for (int i = 0; i < n; ++i) {
        const double a = t1 + delta * i;
        const double b = t1 + delta * (i + 1);
        curve_to(path, ellipse_point(e, a, k), ellipse_point(e, b, -k),
                 i + 1 == n ? end : ellipse_point(e, b, 0.0));
    }
}

// The angle from the vector u to the vector v, in (−π, π].
double angle_between(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

Point add(Point a, Point b)
{
    return Point{a.x + b.x, a.y + b.y};
}

// The control point mirrored about the current point: 2·p − c.
Point reflect(Point c, Point p)
{
    return Point{2.0 * p.x - c.x, 2.0 * p.y - c.y};
}

// Reads n numbers, each after an optional separator.
bool read_numbers(std::string_view& s, double* out, int n)
{
    std::string_view t = s;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            skip_svg_separator(t);
        const std::optional<double> x = read_svg_number(t);
        if (!x)
            return false;
        out[i] = *x;
    }
    s = t;
    return true;
}

// rx ry rotation large-arc sweep x y.
bool read_arc(std::string_view& s, double* v, bool& large, bool& sweep)
{
    std::string_view t = s;
    if (!read_numbers(t, v, 3))
        return false;
    skip_svg_separator(t);
    const std::optional<bool> a = read_svg_flag(t);
    if (!a)
        return false;
    skip_svg_separator(t);
    const std::optional<bool> b = read_svg_flag(t);
    if (!b)
        return false;
    skip_svg_separator(t);
    if (!read_numbers(t, v + 3, 2))
        return false;
    large = *a;
    sweep = *b;
    s = t;
    return true;
}

bool is_command(char c)
{
    return c != 0 && std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) != std::string_view::npos;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

void add_svg_arc(Path& path, Point from, double rx, double ry, double x_axis_rotation,
                 bool large_arc, bool sweep, Point to)
{
    if (from == to)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0.0 || ry == 0.0) {
        line_to(path, to);
        return;
    }
    const double phi = x_axis_rotation * M_PI / 180.0;
    const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
    // The midpoint difference in the ellipse's own axes.
    const double hx = (from.x - to.x) / 2.0, hy = (from.y - to.y) / 2.0;
    const double x1 = cos_phi * hx + sin_phi * hy;
    const double y1 = -sin_phi * hx + cos_phi * hy;
    // Radii that cannot span the chord grow by √Λ, which puts the centre on it.
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1.0) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    // Radii so large that their products overflow draw as the chord, which such an
    // arc cannot be told apart from.
    if (!std::isfinite(rx2 * ry2)) {
        line_to(path, to);
        return;
    }
    const double num = rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1;
    const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    double root = std::sqrt(std::fmax(0.0, num / den));
    if (large_arc == sweep)
        root = -root;
    const double cx1 = root * rx * y1 / ry;
    const double cy1 = -root * ry * x1 / rx;
    const Ellipse e{Point{cos_phi * cx1 - sin_phi * cy1 + (from.x + to.x) / 2.0,
                          sin_phi * cx1 + cos_phi * cy1 + (from.y + to.y) / 2.0},
                    rx, ry, cos_phi, sin_phi};
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double t1 = angle_between(1.0, 0.0, ux, uy);
    double dt = angle_between(ux, uy, vx, vy);
    if (!sweep && dt > 0.0)
        dt -= 2.0 * M_PI;
    else if (sweep && dt < 0.0)
        dt += 2.0 * M_PI;
    // Whatever else overflowed on the way draws as the chord too.
    if (!std::isfinite(dt) || !std::isfinite(t1) || !std::isfinite(e.centre.x) ||
        !std::isfinite(e.centre.y)) {
        line_to(path, to);
        return;
    }
    add_arc_segments(path, e, t1, dt, to);
}

void add_svg_ellipse(Path& path, Point centre, double rx, double ry)
{
    const Ellipse e{centre, rx, ry, 1.0, 0.0};
    const Point ends[] = {{centre.x, centre.y + ry},
                          {centre.x - rx, centre.y},
                          {centre.x, centre.y - ry},
                          {centre.x + rx, centre.y}};
    move_to(path, ends[3]);
    for (int q = 0; q < 4; ++q)
        add_arc_segments(path, e, q * quarter_turn, quarter_turn, ends[q]);
    close_path(path);
}

void add_svg_rounded_rect(Path& path, double x, double y, double w, double h, double rx, double ry)
{
    struct Corner {
        Point centre;
        double t1;  // the angle where its arc starts
        Point end;
    };
    const Corner corners[] = {
        {{x + w - rx, y + ry}, -quarter_turn, {x + w, y + ry}},
        {{x + w - rx, y + h - ry}, 0.0, {x + w - rx, y + h}},
        {{x + rx, y + h - ry}, quarter_turn, {x, y + h - ry}},
        {{x + rx, y + ry}, 2.0 * quarter_turn, {x + rx, y}},
    };
    // Where each side ends, before the next corner's arc; a side of zero length
    // (a corner radius of half the side) is left out.
    const Point side_ends[] = {{x + w - rx, y}, {x + w, y + h - ry}, {x + rx, y + h}, {x, y + ry}};
    Point current{x + rx, y};
    move_to(path, current);
    for (int i = 0; i < 4; ++i) {
        if (!(side_ends[i] == current))
            line_to(path, side_ends[i]);
        const Corner& c = corners[i];
        add_arc_segments(path, Ellipse{c.centre, rx, ry, 1.0, 0.0}, c.t1, quarter_turn, c.end);
        current = c.end;
    }
    close_path(path);
}

void parse_svg_path_data(std::string_view s, Path& path)
{
    Point current, start;
    // The last control point of a cubic (for S) or a quadratic (for T) that the
    // previous segment drew, else nothing to reflect.
    enum class Last { other, cubic, quad } last = Last::other;
    Point last_control;
    char command = 0;
    bool closed = false;  // the previous segment closed a subpath
    while (true) {
        skip_svg_separator(s);
        if (s.empty())
            return;
        if (is_command(s[0])) {
            command = s[0];
            s.remove_prefix(1);
        } else if (command == 0 || upper(command) == 'Z') {
            return;  // numbers with no command to repeat
        }
        const char kind = upper(command);
        const bool relative = command != kind;
        if (path.verbs.empty() && kind != 'M')
            return;
        if (closed && kind != 'M' && kind != 'Z')
            move_to(path, start);
        closed = false;
        const Point base = relative ? current : Point{};
        double v[7];
        switch (kind) {
        case 'M':
            if (!read_numbers(s, v, 2))
                return;
            current = start = add(base, Point{v[0], v[1]});
            move_to(path, current);
            // Coordinates that follow a move are lines of the same kind.
            command = relative ? 'l' : 'L';
            last = Last::other;
            break;
        case 'L':
            if (!read_numbers(s, v, 2))
                return;
            current = add(base, Point{v[0], v[1]});
            line_to(path, current);
            last = Last::other;
            break;
        case 'H':
            if (!read_numbers(s, v, 1))
                return;
            current.x = base.x + v[0];
            line_to(path, current);
            last = Last::other;
            break;
        case 'V':
            if (!read_numbers(s, v, 1))
                return;
            current.y = base.y + v[0];
            line_to(path, current);
            last = Last::other;
            break;
        case 'C':
        case 'S': {
            const int n = kind == 'C' ? 6 : 4;
            if (!read_numbers(s, v, n))
                return;
            const Point c1 = kind == 'C'           ? add(base, Point{v[0], v[1]})
                             : last == Last::cubic ? reflect(last_control, current)
                                                   : current;
            const Point c2 = add(base, Point{v[n - 4], v[n - 3]});
            current = add(base, Point{v[n - 2], v[n - 1]});
            curve_to(path, c1, c2, current);
            last = Last::cubic;
            last_control = c2;
            break;
        }
        case 'Q':
        case 'T': {
            const int n = kind == 'Q' ? 4 : 2;
            if (!read_numbers(s, v, n))
                return;
            const Point c = kind == 'Q'          ? add(base, Point{v[0], v[1]})
                            : last == Last::quad ? reflect(last_control, current)
                                                 : current;
            current = add(base, Point{v[n - 2], v[n - 1]});
            quad_to(path, c, current);
            last = Last::quad;
            last_control = c;
            break;
        }
        case 'A': {
            bool large = false, sweep = false;
            if (!read_arc(s, v, large, sweep))
                return;
            const Point to = add(base, Point{v[3], v[4]});
            add_svg_arc(path, current, v[0], v[1], v[2], large, sweep, to);
            current = to;
            last = Last::other;
            break;
        }
        case 'Z':
            close_path(path);
            current = start;
            closed = true;
            last = Last::other;
            break;
        }
    }
}

}  // namespace quorin
