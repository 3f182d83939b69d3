// quorin-runtime/stdlib/app_info.cpp: the stored application identity.
#include "quorin-runtime/stdlib/app_info.h"

#include <mutex>
#include <string>
#include <vector>

namespace quorin {
namespace {

// Plain bytes, not Str: a Str's count belongs to one thread, and this list is
// read from any. Never destroyed, so a thread still reading it while the
// process ends finds it intact.
std::mutex g_lock;
std::vector<std::string>& stored()
{
    static auto* list = new std::vector<std::string>();
    return *list;
}

}  // namespace

void set_app_info(const Str& name, const Str& app_id, const Str& version, const Str& extra,
                  const Str& description, const Str& company, const Str& copyright)
{
    std::vector<std::string> texts;
    for (const Str* s : {&name, &app_id, &version, &extra, &description, &company, &copyright})
        texts.emplace_back(s->view());
    const std::lock_guard<std::mutex> hold(g_lock);
    stored().swap(texts);
}

Array<Str> app_info_list()
{
    std::vector<std::string> copy;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        copy = stored();
    }
    Array<Str> list = Array<Str>::with_capacity(int64_t(copy.size()));
    for (const std::string& text : copy)
        list.push(Str(text));
    return list;
}

AppInfo app_info()
{
    const Array<Str> list = app_info_list();
    if (list.size() < 7)
        return AppInfo{};
    return AppInfo{list.at(0), list.at(1), list.at(2), list.at(3),
                   list.at(4), list.at(5), list.at(6)};
}

}  // namespace quorin
