#include "lazylibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace aerolune {

namespace {

struct TLibrary {
    void* Handle = nullptr;
    std::string Error;
};

std::mutex& LibrariesLock() {
    static std::mutex m;
    return m;
}

// Opened libraries stay open for the life of the process.
TLibrary& Library(const char* Soname) {
    static std::map<std::string, TLibrary> libraries;
    auto [it, added] = libraries.try_emplace(Soname);
    if (added) {
        it->second.Handle = dlopen(Soname, RTLD_NOW | RTLD_LOCAL);
        if (it->second.Handle == nullptr) {
            const char* why = dlerror();
            it->second.Error = why ? why : Soname;
            std::fprintf(stderr, "Aerolune: cannot load %s: %s\n", Soname,
                         it->second.Error.c_str());
        }
    }
    return it->second;
}

} // namespace

void* LazySymbol(const char* Soname, const char* Symbol) {
    const std::lock_guard<std::mutex> lock(LibrariesLock());
    TLibrary& library = Library(Soname);
    return library.Handle ? dlsym(library.Handle, Symbol) : nullptr;
}

std::string LazyLibraryError(const char* Soname) {
    const std::lock_guard<std::mutex> lock(LibrariesLock());
    return Library(Soname).Error;
}

} // namespace aerolune
