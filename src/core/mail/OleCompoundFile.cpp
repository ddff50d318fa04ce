#include "OleCompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVIX_LEAK_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORVIX_LEAK_CHECKS 1
#endif
#ifdef QUORVIX_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr QByteArrayView kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

void ensureGsfInitialised()
{
    // Readers may arrive from several threads at once: call_once makes latecomers wait until
    // gsf_init() has returned.
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Opens the compound file in `input`. libgsf loses the directory entries of a damaged file that
// it leaves out of the tree it builds (a few hundred bytes a file, found by fuzzing); in a build
// with the leak checker those are not reported. What it hands back is released by its owner as
// ever.
GsfInfile *openCompoundFile(GsfInput *input, GError **error)
{
#ifdef QUORVIX_LEAK_CHECKS
    const __lsan::ScopedDisabler libraryLosses;
#endif
    return gsf_infile_msole_new(input, error);
}

} // namespace

bool OleCompoundFile::hasSignature(QByteArrayView bytes)
{
    return bytes.startsWith(kSignature);
}

std::optional<OleCompoundFile> OleCompoundFile::open(QByteArrayView bytes, QString *error)
{
    ensureGsfInitialised();
    // Reads `bytes` in place, without a copy.
    GObjectPtr<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.data()), bytes.size(), FALSE));
    GError *gsfError = nullptr;
    GObjectPtr<GsfInfile> root(openCompoundFile(input.get(), &gsfError));
    const GErrorPtr failure(gsfError);
    if (!root) {
        if (error) {
            *error = failure && failure->message ? QString::fromUtf8(failure->message)
                                                 : QStringLiteral("no readable compound file");
        }
        return std::nullopt;
    }
    return OleCompoundFile(std::move(input), std::move(root), bytes.size());
}

OleCompoundFile::OleCompoundFile(GObjectPtr<GsfInput> input, GObjectPtr<GsfInfile> root,
                                 qsizetype fileSize)
    : m_input(std::move(input)), m_root(std::move(root)), m_fileSize(fileSize)
{
}

std::optional<QByteArray> OleCompoundFile::stream(const char *name) const
{
    GObjectPtr<GsfInput> child(gsf_infile_child_by_name(m_root.get(), name));
    if (!child)
        return std::nullopt;
    const gsf_off_t size = gsf_input_size(child.get());
    if (size < 0 || size > m_fileSize)
        return std::nullopt;
    QByteArray content(static_cast<qsizetype>(size), Qt::Uninitialized);
    // An empty stream skips the read and gives an empty array, which callers can tell from the
    // nothing of a missing stream.
    if (size > 0 && !gsf_input_read(child.get(), static_cast<size_t>(size),
                                    reinterpret_cast<guint8 *>(content.data())))
        return std::nullopt;
    return content;
}
