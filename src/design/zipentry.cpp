// The entry points of libzip this program calls, resolved from the library
// when first called (see lazylibrary.h): the program does not load libzip at
// start-up. Without the library opening an archive fails with a message
// that says so.
#include "lazylibrary.h"

#include <zip.h>

namespace {

// The name carries the ABI number 4, so the loader looks for the runtime library itself and not
// for the unnumbered link that development packages install.
constexpr const char* ZipLibrary = "libzip.so.4";
// Used below as the result of the three calls that return message text, so a caller that prints a
// libzip error prints this reason instead.
constexpr const char* NoZipLibrary = "the archive library (libzip.so.4) could not be loaded";

} // namespace

// Puts the library name in front; each entry then gives return type, name, parameters, the
// arguments passed on, and the result when the library is absent.
#define AEROLUNE_ZIP_ENTRY(...) AEROLUNE_LAZY_ENTRY(ZipLibrary, __VA_ARGS__)

// The last argument follows libzip's own failure values, so ordinary error handling covers an
// absent library. A count or read gives -1, because 0 would pass for an empty archive or the end
// of a member.
AEROLUNE_ZIP_ENTRY(void, zip_error_init, (zip_error_t * error), (error), void())
AEROLUNE_ZIP_ENTRY(void, zip_error_fini, (zip_error_t * error), (error), void())
AEROLUNE_ZIP_ENTRY(const char*, zip_error_strerror, (zip_error_t * error), (error), NoZipLibrary)
AEROLUNE_ZIP_ENTRY(zip_source_t*, zip_source_buffer_create,
                   (const void* data, zip_uint64_t length, int freep, zip_error_t* error),
                   (data, length, freep, error), nullptr)
AEROLUNE_ZIP_ENTRY(void, zip_source_free, (zip_source_t * source), (source), void())
AEROLUNE_ZIP_ENTRY(zip_t*, zip_open_from_source,
                   (zip_source_t * source, int flags, zip_error_t* error), (source, flags, error),
                   nullptr)
AEROLUNE_ZIP_ENTRY(void, zip_discard, (zip_t * archive), (archive), void())
AEROLUNE_ZIP_ENTRY(const char*, zip_strerror, (zip_t * archive), (archive), NoZipLibrary)
AEROLUNE_ZIP_ENTRY(zip_int64_t, zip_get_num_entries, (zip_t * archive, zip_flags_t flags),
                   (archive, flags), -1)
AEROLUNE_ZIP_ENTRY(const char*, zip_get_name,
                   (zip_t * archive, zip_uint64_t index, zip_flags_t flags),
                   (archive, index, flags), nullptr)
AEROLUNE_ZIP_ENTRY(zip_file_t*, zip_fopen_index,
                   (zip_t * archive, zip_uint64_t index, zip_flags_t flags),
                   (archive, index, flags), nullptr)
AEROLUNE_ZIP_ENTRY(zip_int64_t, zip_fread, (zip_file_t * file, void* buffer, zip_uint64_t length),
                   (file, buffer, length), -1)
AEROLUNE_ZIP_ENTRY(int, zip_fclose, (zip_file_t * file), (file), -1)
AEROLUNE_ZIP_ENTRY(const char*, zip_file_strerror, (zip_file_t * file), (file), NoZipLibrary)

#undef AEROLUNE_ZIP_ENTRY
