// Memory for parsed scene documents: a document's containers are taken from the arena of the
// parse that made it and freed all at once with the document, instead of node by node.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace engine {

class DocArena {
public:
    // block: the size of its blocks (a larger request gets a block of its own).
    explicit DocArena(std::size_t block = 0) : _block(block < kMinBlock ? kMinBlock : block) {}
    DocArena(const DocArena&) = delete;
    DocArena& operator=(const DocArena&) = delete;
    ~DocArena() {
        for (void* b : _blocks) std::free(b);
    }

    // n bytes aligned to 16.
    void* Take(std::size_t n) {
        n = (n + 15) & ~std::size_t(15);
        if (static_cast<std::size_t>(_end - _at) < n) Grow(n);
        void* p = _at;
        _at += n;
        return p;
    }

    std::size_t reserved() const { return _reserved; }

    // The arena that containers made on this thread come from; none outside a parse.
    static DocArena*& Current() {
        thread_local DocArena* current = nullptr;
        return current;
    }

    // Makes an arena current for a scope (a parse), restoring the one before.
    class Scope {
    public:
        explicit Scope(DocArena* a) : _before(Current()) { Current() = a; }
        ~Scope() { Current() = _before; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DocArena* _before;
    };

private:
    static constexpr std::size_t kMinBlock = 4096;

    void Grow(std::size_t n) {
        const std::size_t size = n > _block ? n : _block;
        char* b = static_cast<char*>(std::malloc(size));
        if (!b) throw std::bad_alloc();
        _blocks.push_back(b);
        _reserved += size;
        _at = b;
        _end = b + size;
    }

    std::vector<void*> _blocks;
    char* _at = nullptr;
    char* _end = nullptr;
    std::size_t _block;
    std::size_t _reserved = 0;
};

// The allocator of scene documents. Each block carries a 16-byte header saying where it came
// from: from the current arena (its deallocation does nothing; the arena frees it), or from the
// heap outside a parse (copies taken of a document's parts), freed as usual.
template <class T>
class DocAllocator {
public:
    using value_type = T;

    DocAllocator() noexcept = default;
    template <class U>
    DocAllocator(const DocAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T) + kHeader;
        char* p;
        if (DocArena* a = DocArena::Current()) {
            p = static_cast<char*>(a->Take(bytes));
            *reinterpret_cast<std::size_t*>(p) = kFromArena;
        } else {
            p = static_cast<char*>(std::malloc(bytes));
            if (!p) throw std::bad_alloc();
            *reinterpret_cast<std::size_t*>(p) = kFromHeap;
        }
        return reinterpret_cast<T*>(p + kHeader);
    }

    void deallocate(T* t, std::size_t) noexcept {
        char* p = reinterpret_cast<char*>(t) - kHeader;
        if (*reinterpret_cast<std::size_t*>(p) == kFromHeap) std::free(p);
    }

    template <class U>
    bool operator==(const DocAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const DocAllocator<U>&) const noexcept { return false; }

private:
    static constexpr std::size_t kHeader = 16, kFromHeap = 0x48656170, kFromArena = 0x4172656e;
};

}  // namespace engine
