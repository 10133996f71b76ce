#include "hostkit/handle_registry.h"

#include <cstring>
#include <new>

namespace ovfx::host {

namespace {
constexpr std::align_val_t kBlockAlignment{16};
}

HandleRegistry::~HandleRegistry() {
    for (Slot& slot : slots_) {
        if (slot.storage != nullptr) ::operator delete(slot.storage, kBlockAlignment);
    }
}

Handle HandleRegistry::allocate(std::uint64_t size, HandleCreator creator) {
    if (size > kMaxBlockSize) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(size);
    auto* storage = static_cast<unsigned char*>(::operator new(bytes + kGuardBytes, kBlockAlignment));
    std::memset(storage, kFillByte, bytes);
    std::memset(storage + bytes, kGuardByte, kGuardBytes);

    Slot& slot = slots_.emplace_back();
    slot.block = storage;
    slot.storage = storage;
    slot.size = size;
    slot.live = true;
    slot.creator = creator;
    const Handle handle = &slot.block;
    index_[handle] = slots_.size() - 1;
    return handle;
}

DisposeOutcome HandleRegistry::dispose(Handle handle) {
    Slot* slot = find(handle);
    if (slot == nullptr) return DisposeOutcome::Unknown;
    if (!slot->live) return DisposeOutcome::AlreadyDisposed;
    ::operator delete(slot->storage, kBlockAlignment);
    slot->storage = nullptr;
    // A module that reads through the handle after disposing of it faults at once.
    slot->block = nullptr;
    slot->live = false;
    return DisposeOutcome::Disposed;
}

const HandleRegistry::Slot* HandleRegistry::find(Handle handle) const {
    const auto it = index_.find(handle);
    return it == index_.end() ? nullptr : &slots_[it->second];
}

HandleRegistry::Slot* HandleRegistry::find(Handle handle) {
    const auto it = index_.find(handle);
    return it == index_.end() ? nullptr : &slots_[it->second];
}

bool HandleRegistry::isKnown(Handle handle) const { return find(handle) != nullptr; }

bool HandleRegistry::isLive(Handle handle) const {
    const Slot* slot = find(handle);
    return slot != nullptr && slot->live;
}

std::optional<std::uint64_t> HandleRegistry::size(Handle handle) const {
    const Slot* slot = find(handle);
    if (slot == nullptr || !slot->live) return std::nullopt;
    return slot->size;
}

std::optional<HandleCreator> HandleRegistry::creator(Handle handle) const {
    const Slot* slot = find(handle);
    if (slot == nullptr) return std::nullopt;
    return slot->creator;
}

bool HandleRegistry::guardIntact(Handle handle) const {
    const Slot* slot = find(handle);
    if (slot == nullptr || !slot->live) return true;
    const unsigned char* guard = slot->storage + static_cast<std::size_t>(slot->size);
    for (std::size_t i = 0; i < kGuardBytes; ++i) {
        if (guard[i] != kGuardByte) return false;
    }
    return true;
}

std::size_t HandleRegistry::liveCount() const {
    std::size_t count = 0;
    for (const Slot& slot : slots_) count += slot.live ? 1 : 0;
    return count;
}

std::size_t HandleRegistry::liveCount(HandleCreator creator) const {
    std::size_t count = 0;
    for (const Slot& slot : slots_) count += (slot.live && slot.creator == creator) ? 1 : 0;
    return count;
}

std::vector<Handle> HandleRegistry::liveHandles() const {
    std::vector<Handle> handles;
    for (const Slot& slot : slots_) {
        if (slot.live) handles.push_back(const_cast<Handle>(&slot.block));
    }
    return handles;
}

}  // namespace ovfx::host
