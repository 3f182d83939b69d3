// quorin-runtime/stdlib/app_info.h: the application's identity, seven texts that
// the application entry hands the runtime once at start and that the report and
// the statistics request read back.
//
// The runtime keeps them as one process-wide list behind its own lock, so any
// thread may store or read them; it is empty until the first set_app_info.
#pragma once

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace quorin {

struct AppInfo {
    Str name;         // product name
    Str app_id;       // application id in reverse-domain form
    Str version;      // version text
    Str extra;        // a fourth text, stored and returned, never interpreted
    Str description;  // one-line description
    Str company;      // the maker's name
    Str copyright;    // copyright line
};

// Replaces the stored identity with copies of the seven texts.
void set_app_info(const Str& name, const Str& app_id, const Str& version, const Str& extra,
                  const Str& description, const Str& company, const Str& copyright);

// New copies of the stored texts in the order of AppInfo; empty before any
// set_app_info.
Array<Str> app_info_list();

// The identity from app_info_list: its first seven texts, or seven empty texts
// when it holds fewer.
AppInfo app_info();

}  // namespace quorin
