// The host's memory handles: every handle ever issued, its size, whether it is still live,
// and who created it. A disposed handle keeps its slot, so a second dispose of it is told
// apart from a dispose of a handle that was never issued.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "protocol/host_interface.h"

namespace ovfx::host {

enum class HandleCreator { Module, Host };

enum class DisposeOutcome { Disposed, AlreadyDisposed, Unknown };

class HandleRegistry {
public:
    // A new block holds this byte everywhere, so a block that nobody wrote is recognisable.
    static constexpr unsigned char kFillByte = 0xCD;
    // Guard bytes behind every block catch a write past its end.
    static constexpr unsigned char kGuardByte = 0xFD;
    static constexpr std::size_t kGuardBytes = 16;
    // Larger requests fail as an exhausted host would fail them.
    static constexpr std::uint64_t kMaxBlockSize = std::uint64_t{1} << 28;

    HandleRegistry() = default;
    ~HandleRegistry();
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;

    // Null when the size exceeds kMaxBlockSize.
    Handle allocate(std::uint64_t size, HandleCreator creator);
    DisposeOutcome dispose(Handle handle);

    bool isKnown(Handle handle) const;
    bool isLive(Handle handle) const;
    // The block's size; nullopt for a handle that is not live.
    std::optional<std::uint64_t> size(Handle handle) const;
    std::optional<HandleCreator> creator(Handle handle) const;
    // False when a guard byte behind the live block was overwritten.
    bool guardIntact(Handle handle) const;

    std::size_t liveCount() const;
    std::size_t liveCount(HandleCreator creator) const;
    std::vector<Handle> liveHandles() const;

private:
    struct Slot {
        void* block = nullptr;  // the master pointer: a Handle points here
        unsigned char* storage = nullptr;
        std::uint64_t size = 0;
        bool live = false;
        HandleCreator creator = HandleCreator::Host;
    };
    const Slot* find(Handle handle) const;
    Slot* find(Handle handle);

    std::deque<Slot> slots_;  // never shrinks: a Handle must stay a valid address
    std::unordered_map<const void*, std::size_t> index_;
};

}  // namespace ovfx::host
