// Shared libraries opened when first used instead of at start-up: the
// network and archive libraries serve a few commands only, and loading them
// with the program (with their own dependencies) would lengthen every start.
#pragma once

#include <string>

namespace aerolune {

// The address of Symbol in the library of the given soname, opened on the
// first call (thread-safe); nullptr when the library or the symbol is
// missing. The library's first failure is reported once on standard error.
void* LazySymbol(const char* Soname, const char* Symbol);

// Symbol of the library Soname as a function of type F (see LazySymbol).
template <typename F> F LazyEntry(const char* Soname, const char* Symbol) {
    return reinterpret_cast<F>(LazySymbol(Soname, Symbol));
}

// Why the library could not be opened (empty when it was, or was not tried).
std::string LazyLibraryError(const char* Soname);

} // namespace aerolune

// Defines the C function Name of the library Soname as a forwarder: it
// resolves the library's own entry once and answers Fail without it.
#define AEROLUNE_LAZY_ENTRY(Soname, Result, Name, Params, Args, Fail)                              \
    extern "C" Result(Name) Params {                                                               \
        static const auto entry = aerolune::LazyEntry<Result(*) Params>(Soname, #Name);            \
        if (entry == nullptr) return Fail;                                                         \
        return entry Args;                                                                         \
    }
