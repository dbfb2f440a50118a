#pragma once
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

// The game's persistent key-value store: typed int, float and string values by case-sensitive key.
// Missing keys read 0, 0.0 or the empty string. Every write is stored before it returns, except
// inside a Batch.
class SaveStore {
public:
    // The writes made while a Batch lives reach the file together when the outermost Batch ends,
    // or not at all: a process killed in between leaves the values as they were before it. A
    // nested Batch joins the outer one. Cancel(), or leaving the scope by an exception, undoes
    // the writes made since this Batch began (reads see the old values again at once).
    //     { SaveStore::Batch settle; SaveStore::SetInt("A", 1); SaveStore::SetFloat("B", 2); }
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Undoes this batch's writes now; the destructor then does nothing.
        void Cancel();

    private:
        engine::KeyValueStore* _store;
        int _exceptions;
        bool _open = true;
    };

    // Int and float reads are answered from the last reads of the same keys while the store is
    // unchanged, so a value read every frame costs a hash and a compare.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // a + b held within the int range: stored counters stop at their limits instead of wrapping.
    static int Add(int a, long long b);
    // Adds to a stored int counter, saturating; returns the new value.
    static int AddInt(const std::string& key, long long by);
};
