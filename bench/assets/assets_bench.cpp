// Serving the largest bundled asset through the resolver, against the floor of
// decoding the same Brotli stream into a ready buffer; and proof that a table
// lookup allocates nothing.

#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "assets/resolver.hpp"
#include "assets/table.hpp"

namespace {
// Counts every call of the replaced global operator new in this process; a benchmark reads it
// before and after its timed loop and reports the difference. Relaxed order is enough because only
// the total is read, never used to order other memory.
std::atomic<std::size_t> allocations{0};
}  // namespace

// Out of line, or GCC pairs the inlined malloc() and free() with the other
// operator after inlining and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request still gets a distinct non-null block because malloc is asked for one
    // byte; if malloc fails this throws bad_alloc, as operator new is required to.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Both deletes hand the block back to free because operator new above took it from malloc; the
// sized form ignores the size.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace tembu::assets {
namespace {

// Collects pointers to the occupied slots; a slot whose key begins with the NUL character counts
// as empty. The pointers point into table.slots, so the table must outlive the vector.
std::vector<const AssetEntry*> entries_of(const AssetTable& table) {
    std::vector<const AssetEntry*> entries;
    for (const AssetEntry& slot : table.slots) {
        if (*slot.key != '\0') {
            entries.push_back(&slot);
        }
    }
    return entries;
}

// Needs at least one occupied slot, because max_element on an empty range returns end(). Of equal
// sizes the first is kept, and the reference points into the table rather than into the local
// vector.
const AssetEntry& largest_entry(const AssetTable& table) {
    const auto entries = entries_of(table);
    return **std::max_element(entries.begin(), entries.end(),
                              [](const AssetEntry* a, const AssetEntry* b) { return a->size < b->size; });
}

// Escapes all but unreserved characters, so the resolver decodes the key back.
std::string uri_for(std::string_view key) {
    std::string uri = "tembu://localhost";
    for (const char c : key) {
        if (std::isalnum(static_cast<unsigned char>(c)) ||
            std::string_view("-._~/").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            // Room for '%', two hex digits and the terminator.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
            uri += escape;
        }
    }
    return uri;
}

void resolve_largest_asset(benchmark::State& state) {
    const AssetTable& table = bundled_assets();
    const AssetEntry& entry = largest_entry(table);
    const Resolver resolver(table, "tembu");
    const std::string uri = uri_for(entry.key);
    // One untimed resolve checks that the body length equals the entry's size, so the throughput
    // figure below is not reported for a wrong or failed answer.
    const auto first = resolver.resolve(uri);
    if (!first.ok() || first.value().body.size() != entry.size) {
        state.SkipWithError("the largest asset does not resolve to itself");
        return;
    }
    // The baseline is read after the check, so only the timed resolves count; kAvgIterations
    // divides the total by the iteration count.
    const std::size_t allocations_before = allocations.load();
    for (auto _ : state) {
        auto asset = resolver.resolve(uri);
        benchmark::DoNotOptimize(asset);
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations.load() - allocations_before),
                                                       benchmark::Counter::kAvgIterations);
    // Throughput is counted in uncompressed bytes, the same measure the Brotli floor uses.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry.size));
    state.SetLabel(entry.key);
}

void brotli_floor_of_largest_asset(benchmark::State& state) {
    const AssetTable& table = bundled_assets();
    const AssetEntry& entry = largest_entry(table);
    // The output buffer is made once, outside the loop, so the loop times decoding alone.
    std::string buffer(entry.size, '\0');
    for (auto _ : state) {
        // This is reset on every pass because the decoder overwrites it with the number of bytes
        // it wrote.
        std::size_t size = buffer.size();
        // The input is the compressed_size bytes that start at the entry's offset in the blob.
        const auto status = BrotliDecoderDecompress(entry.compressed_size, table.blob + entry.offset, &size,
                                                    reinterpret_cast<std::uint8_t*>(buffer.data()));
        if (status != BROTLI_DECODER_RESULT_SUCCESS || size != buffer.size()) {
            state.SkipWithError("the largest asset does not decode");
            break;
        }
        // Together these keep the decoded bytes from being treated as unused and optimised away.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry.size));
    state.SetLabel(entry.key);
}

// Every key once, then one that is absent.
void lookup(benchmark::State& state) {
    const AssetTable& table = bundled_assets();
    // The keys are copied into strings before timing, so the loop only passes a pointer and a
    // length to find and builds nothing.
    std::vector<std::string> keys;
    for (const AssetEntry* entry : entries_of(table)) {
        keys.emplace_back(entry->key);
    }
    keys.emplace_back("/absent/key.js");
    std::size_t next = 0;
    const std::size_t allocations_before = allocations.load();
    for (auto _ : state) {
        const std::string& key = keys[next];
        benchmark::DoNotOptimize(table.find(key.data(), key.size()));
        // The index wraps around the list; with three keys plus the absent one it runs 0, 1, 2, 3,
        // 0, and so on.
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    const std::size_t allocated = allocations.load() - allocations_before;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    // Any allocation during the lookups marks this benchmark as an error rather than just
    // reporting the count.
    if (allocated != 0) {
        state.SkipWithError("a lookup allocated memory");
    }
}

BENCHMARK(resolve_largest_asset);
BENCHMARK(brotli_floor_of_largest_asset);
BENCHMARK(lookup);

}  // namespace
}  // namespace tembu::assets
