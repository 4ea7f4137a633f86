// libgsf reaches GLib's headers, which use names Qt defines as macros: they come first.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "compoundfile.h"

#include <memory>
#include <mutex>

namespace lumetra::timing {

namespace {

// The class of an Excel 97 workbook, {00020820-0000-0000-C000-000000000046}, as stored.
constexpr guint8 ExcelWorkbookClass[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                           0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Deleter that drops the reference a libgsf constructor returned; std::unique_ptr never calls it
// for a null pointer, so a failed constructor needs no special case.
template <typename T> struct Unref {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T> using GsfPtr = std::unique_ptr<T, Unref<T>>;

void ignoreLogMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void initGsf()
{
    static std::once_flag initialised;
    // std::call_once runs gsf_init and the handler setup once per process, even when two threads
    // reach compoundFile or workbookStream first together.
    std::call_once(initialised, [] {
        gsf_init();
        // A damaged container makes libgsf complain on the terminal; the reader says it once itself.
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
        g_log_set_handler("libgsf", levels, ignoreLogMessage, nullptr);
        g_log_set_handler("libgsf:msole", levels, ignoreLogMessage, nullptr);
    });
}

} // namespace

QByteArray compoundFile(QByteArrayView workbook)
{
    initGsf();
    // The objects are released in reverse order of declaration: stream, then container, then the
    // memory output they write into.
    GsfPtr<GsfOutput> memory(gsf_output_memory_new());
    GsfPtr<GsfOutfile> ole(gsf_outfile_msole_new(memory.get()));
    if (!ole)
        return {};
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), ExcelWorkbookClass);
    GsfPtr<GsfOutput> stream(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
    if (!stream)
        return {};
    bool ok = gsf_output_write(stream.get(), size_t(workbook.size()),
                               reinterpret_cast<const guint8*>(workbook.data()));
    // Both closes run even after a failed write, and `&& ok` keeps an earlier failure; the child
    // stream is closed before its container.
    ok = gsf_output_close(stream.get()) && ok;
    ok = gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
    if (!ok)
        return {};
    // The bytes are taken only after the container is closed; a null buffer or a size of zero
    // gives an empty result.
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    const gsf_off_t size = gsf_output_size(memory.get());
    if (!bytes || size <= 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

std::optional<QByteArray> workbookStream(QByteArrayView file)
{
    initGsf();
    // The input reads `file` in place and does not free it, so `file` must outlive `input`.
    GsfPtr<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()), file.size(), FALSE));
    if (!input)
        return std::nullopt;
    GError* error = nullptr;
    GsfPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
    // Only whether a container came back decides the result; the error's text is not used.
    if (error)
        g_error_free(error);
    if (!ole)
        return std::nullopt;
    // Names in a compound file are compared without case; a file of both kinds keeps both.
    GsfPtr<GsfInput> stream;
    // "Workbook" is looked for across all children first; once a stream is set the inner loop
    // stops, so "Book" is taken only when no "Workbook" exists.
    for (const char* wanted : {"Workbook", "Book"}) {
        for (int i = 0; i < gsf_infile_num_children(ole.get()) && !stream; ++i) {
            const char* name = gsf_infile_name_by_index(ole.get(), i);
            if (name && g_ascii_strcasecmp(name, wanted) == 0)
                stream.reset(gsf_infile_child_by_index(ole.get(), i));
        }
    }
    if (!stream)
        return std::nullopt;
    const gsf_off_t size = gsf_input_size(stream.get());
    // A stream longer than the whole file cannot be real, and is refused before anything is
    // allocated.
    if (size < 0 || size > file.size())
        return std::nullopt;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && !gsf_input_read(stream.get(), size_t(size), reinterpret_cast<guint8*>(bytes.data())))
        return std::nullopt;
    return bytes;
}

} // namespace lumetra::timing
