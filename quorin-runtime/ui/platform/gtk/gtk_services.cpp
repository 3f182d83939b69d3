// quorin-runtime/ui/platform/gtk/gtk_services.cpp: the CLIPBOARD selection and
// the native file dialogs. Reading the clipboard and running a dialog each spin
// a loop of GTK's own until they return; they run as nested calls, so that the
// backend holds the host's events back meanwhile and answers draws with the
// last picture.
#include <climits>
#include <string>

#include "quorin-runtime/ui/platform/file_filter.h"
#include "quorin-runtime/ui/platform/gtk/gtk_backend.h"
#include "quorin-runtime/ui/platform/nested_call.h"

namespace quorin {
namespace {

// The window a dialog belongs to: the one with the keyboard focus, else the
// first one open.
GtkWindow* dialog_parent(GtkBackend& b)
{
    GtkWindow* first = nullptr;
    for (const auto& [id, w] : b.windows) {
        GtkWindow* window = GTK_WINDOW(w->window);
        if (gtk_window_is_active(window))
            return window;
        if (!first)
            first = window;
    }
    return first;
}

void add_filter(GtkFileChooser* chooser, const FileFilter& filter)
{
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, filter.name.c_str());
    for (const std::string& pattern : filter_patterns(filter))
        gtk_file_filter_add_pattern(f, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, f);  // takes the floating reference
}

}  // namespace

std::optional<std::string> gtk_clipboard_text(void* self)
{
    if (!static_cast<GtkBackend*>(self)->initialized)
        return std::nullopt;
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gchar* text = nullptr;
    {
        const NestedSystemCall nested;
        text = gtk_clipboard_wait_for_text(clipboard);
    }
    if (!text)
        return std::nullopt;
    std::string out(text);
    g_free(text);
    return out;
}

void gtk_set_clipboard_text(void* self, std::string_view text)
{
    if (!static_cast<GtkBackend*>(self)->initialized || text.size() > size_t(INT_MAX))
        return;
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.data(),
                           gint(text.size()));
}

std::optional<std::string> gtk_file_dialog(void* self, const FileDialogRequest& request)
{
    GtkBackend& b = *static_cast<GtkBackend*>(self);
    if (!b.initialized)
        return std::nullopt;
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        request.title ? request.title->c_str() : nullptr, dialog_parent(b),
        request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
        nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (request.filter)
        add_filter(chooser, *request.filter);
    if (request.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (request.folder)
            gtk_file_chooser_set_current_folder(chooser, request.folder->c_str());
        if (request.proposed_name)
            gtk_file_chooser_set_current_name(chooser, request.proposed_name->c_str());
    }
    gint response = GTK_RESPONSE_CANCEL;
    {
        const NestedSystemCall nested;
        response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
    }
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
            chosen = path;
            g_free(path);
        }
    }
    g_object_unref(dialog);
    return chosen;
}

}  // namespace quorin
