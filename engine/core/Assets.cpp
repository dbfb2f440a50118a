/*
 * Loads sprites, sounds and data assets by id and keeps them, handing out raw pointers that stay
 * good while the owning containers hold the objects. Sprites and sounds go through loaders shared
 * by the whole process, which must be installed before the first lookup; data assets are parsed
 * here and may pull in others through the context. Sprite pixels can be deferred: the first
 * request for the bitmap makes it, and idle or unasked pixels can be dropped and made again from
 * the same source. Pictures opened by file path have their own cache, checked against the file's
 * time and size.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a loader can be installed during static
// initialisation in any order.
Assets::SpriteLoader& SpriteLoaderSlot() {
    static Assets::SpriteLoader l;
    return l;
}
Assets::ClipLoader& ClipLoaderSlot() {
    static Assets::ClipLoader l;
    return l;
}

// Ids become parts of paths under the content directory, so a leading slash and any ".." are
// refused, even inside a name such as "a..b". Backslashes and colons fail the character test.
bool SafeId(const std::string& id) {
    if (id.empty() || id.size() > 200 || id.front() == '/' || id.find("..") != std::string::npos) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.' || c == ' ')) return false;
    return true;
}

// Data assets reference sprites, clips and other data assets, never scene objects.
class AssetContext : public LoadContext {
public:
    AssetContext(Assets& a, std::string file) : _assets(a), _file(std::move(file)) {}
    std::vector<std::string> errors;
    void Error(const std::string& what) override { errors.push_back(Where() + ": " + what); }
    // Runs at once: there is no later stage of loading to wait for.
    void Defer(std::function<void()> fn) override { fn(); }
    GameObject* ResolveObject(const std::string&) override {
        Error("data assets cannot reference scene objects");
        return nullptr;
    }
    Sprite* GetSprite(const std::string& id, std::string& e) override { return _assets.GetSprite(id, e); }
    AudioClip* GetClip(const std::string& id, std::string& e) override { return _assets.GetClip(id, e); }
    DataAsset* GetData(const std::string& id, std::string& e) override { return _assets.GetData(id, e); }
    int LayerIndex(const std::string&) override { return -1; }
    // Builds a path such as "file.items[2].icon" from the pushed names "items", "[2]" and "icon";
    // an index gets no dot. Pushed names must not be empty, since the first character is read.
    std::string Where() override {
        std::string w = _file;
        for (auto& f : _fields) w += (f.front() == '[' ? "" : ".") + f;
        return w;
    }
    void PushField(const std::string& p) override { _fields.push_back(p); }
    void PopField() override { _fields.pop_back(); }

private:
    Assets& _assets;
    std::string _file;
    std::vector<std::string> _fields;
};

// Ids of the data assets being read right now, shared by every Assets in the process. GetData uses
// it to stop reference cycles.
std::set<std::string>& Loading() {
    static std::set<std::string> s;
    return s;
}

}  // namespace

// Grows to the box around both: corners (0,0)-(4,4) with (6,2)-(8,3) give (0,0)-(8,4). An empty
// rectangle is skipped or replaced, so its coordinates never stretch the result.
void PixelRect::Include(const PixelRect& r) {
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0);
    x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
}

void Sprite::MarkPixelsChanged(const PixelRect& r) {
    if (r.empty()) return;
    // Remembers the version before the first change the rectangle covers. Starting at version 5
    // with no changes, two marks leave changedSince at 5, version at 7 and the rectangle around
    // both.
    if (changedRect.empty()) changedSince = version;
    changedRect.Include(r);
    ++version;
}

// Copying asks the other image for its bitmap, which loads deferred pixels. Both then share one
// bitmap, but the copy gets its own id and no source, so it cannot release its pixels.
SpriteImage& SpriteImage::operator=(const SpriteImage& o) {
    if (this != &o) *this = o.ptr();
    return *this;
}

// Ids start at 1, so 0 is never handed out.
std::uint64_t SpriteImage::NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

SpriteImage& SpriteImage::operator=(std::shared_ptr<Bitmap> b) {
    _image = std::move(b);
    _id = NextId();
    _source = nullptr;
    _reload = nullptr;
    return *this;
}

// Keeps only the size and the way to make the pixels; nothing is loaded until ptr() is called. The
// new id marks a different picture.
void SpriteImage::Defer(int width, int height, Source source) {
    _image.reset();
    _reload = nullptr;
    _width = std::max(0, width);
    _height = std::max(0, height);
    _source = std::move(source);
    _id = NextId();
}

// Each request also marks the image as used and stamps the frame, which the two release checks
// read. The result is null only if no bitmap or source was ever set, or a null bitmap was
// assigned.
const std::shared_ptr<Bitmap>& SpriteImage::ptr() const {
    _used = true;
    _askedAt = frameClock;
    if (_source) {
        // The source moves to _reload so the pixels can be made again after a release. A
        // moved-from std::function has an unspecified state, so it is cleared explicitly; width()
        // and height() test it.
        _reload = std::move(_source);
        _source = nullptr;
        _image = _reload();
        // A source that yields nothing gives a bitmap of the declared size, so callers still get
        // one.
        if (!_image) _image = std::make_shared<Bitmap>(_width, _height);
    }
    return _image;
}

// Called once per scene change or similar step. The first call after a use only clears the mark;
// with scenes = 2 the pixels go on the second idle call after that. Pixels without a source are
// kept.
std::size_t SpriteImage::ReleaseIfIdle(int scenes) {
    if (_used) {
        _used = false;
        _idleScenes = 0;
        return 0;
    }
    if (!_reload || !_image) return 0;
    if (++_idleScenes < scenes) return 0;
    return Release();
}

// Asked at frame 100 with frames = 60, the pixels can go from frame 160 on.
std::size_t SpriteImage::ReleaseIfUnasked(std::uint64_t frames) {
    if (!_reload || !_image || frameClock - _askedAt < frames) return 0;
    return Release();
}

std::size_t SpriteImage::Release() {
    // Held elsewhere (a renderer's kept frame, a copy): freeing would not free it.
    if (_image.use_count() != 1) return 0;
    const std::size_t bytes = _image->pixels.size();
    _image.reset();
    // Back to the deferred state, so the next ptr() loads again. The id and the declared size are
    // unchanged.
    _source = std::move(_reload);
    _reload = nullptr;
    _idleScenes = 0;
    return bytes;
}

// While deferred, the declared size answers, so asking for it neither loads the pixels nor counts
// as a use.
int SpriteImage::width() const { return _source ? _width : _image ? _image->width : 0; }
int SpriteImage::height() const { return _source ? _height : _image ? _image->height : 0; }

int Sprite::width() const { return image.width(); }
int Sprite::height() const { return image.height(); }
Vec2 Sprite::worldSize() const { return {width() / pixelsPerUnit, height() / pixelsPerUnit}; }

std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<Bitmap> image, float pixelsPerUnit, Vec2 pivot, std::string id) {
    auto s = std::make_shared<Sprite>();
    s->image = std::move(image);
    s->pixelsPerUnit = pixelsPerUnit;
    s->pivot = pivot;
    s->id = std::move(id);
    return s;
}

Assets::Assets(std::filesystem::path contentDir) : _dir(std::move(contentDir)) {}
Assets::~Assets() = default;

void Assets::SetSpriteLoader(SpriteLoader l) { SpriteLoaderSlot() = std::move(l); }
void Assets::SetClipLoader(ClipLoader l) { ClipLoaderSlot() = std::move(l); }

// Shares ownership so the returned pointer stays good. Adopted sprites are not found by id and
// take no part in the pixel releases.
Sprite* Assets::Adopt(std::shared_ptr<Sprite> sprite) {
    _adopted.push_back(sprite);
    return sprite.get();
}

// Loads a PNG from any path, or returns the cached sprite while the file's time and size are
// unchanged. A changed file gives a new sprite, so callers must ask again to see it.
Sprite* Assets::GetFileSprite(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Normalised by text alone, so "a/../b.png" and "b.png" share one entry, but links are not
    // resolved.
    const std::string key = file.lexically_normal().string();
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "cannot open '" + file.string() + "': no such file";
        return nullptr;
    }
    auto modified = std::filesystem::last_write_time(file, ec);
    auto size = ec ? 0 : std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read '" + file.string() + "': " + ec.message();
        return nullptr;
    }
    auto it = _fileSprites.find(key);
    if (it != _fileSprites.end() && it->second.modified == modified && it->second.size == size) return it->second.sprite.get();
    auto image = LoadPng(file.string(), error);
    if (!image || image->width <= 0 || image->height <= 0) {
        if (error.empty()) error = "'" + file.string() + "': empty picture";
        return nullptr;  // a sprite made from an earlier file stays as it was
    }
    auto sprite = Sprite::FromImage(std::make_shared<Bitmap>(std::move(*image)), 100, {0.5f, 0.5f}, key);
    // The old sprite is parked, not freed, because callers may still hold its raw pointer. It
    // lives until ReleaseReplacedFileSprites.
    if (it != _fileSprites.end()) _replacedFileSprites.push_back(std::move(it->second.sprite));
    _fileSprites[key] = FileSprite{sprite, modified, size};
    return sprite.get();
}

std::size_t Assets::fileSpriteCount() const { return _fileSprites.size() + _replacedFileSprites.size(); }

std::size_t Assets::fileSpriteBytes() const {
    std::size_t bytes = 0;
    auto add = [&](const std::shared_ptr<Sprite>& s) {
        if (s && s->image) bytes += s->image->pixels.size();
    };
    for (auto& [k, f] : _fileSprites) add(f.sprite);
    for (auto& s : _replacedFileSprites) add(s);
    return bytes;
}

// Call only when nobody still uses a pointer to a replaced sprite.
void Assets::ReleaseReplacedFileSprites() { _replacedFileSprites.clear(); }

std::size_t Assets::ReleaseIdleSpritePixels(int scenes) {
    std::size_t bytes = 0;
    for (auto& [id, sprite] : _sprites)
        // A sprite painted in place holds pixels its source cannot make again.
        if (sprite && sprite->version == 0) bytes += sprite->image.ReleaseIfIdle(scenes);
    return bytes;
}

std::size_t Assets::ReleaseUnaskedSpritePixels(std::uint64_t frames) {
    std::size_t bytes = 0;
    for (auto& [id, sprite] : _sprites)
        if (sprite && sprite->version == 0) bytes += sprite->image.ReleaseIfUnasked(frames);
    return bytes;
}

// Looks in the cache, then checks the id, then tries the loader. A loader failure is remembered
// and its message returned on later calls without another attempt; a missing loader is not, so the
// id works once one is installed.
Sprite* Assets::GetSprite(const std::string& id, std::string& error) {
    if (auto it = _sprites.find(id); it != _sprites.end()) return it->second.get();
    std::string err;
    if (!SafeId(id)) err = "sprite id '" + id + "' is not a content name";
    else if (auto f = _failed.find("sprite:" + id); f != _failed.end()) err = f->second;
    else if (!SpriteLoaderSlot()) err = "sprite '" + id + "': no sprite loader installed";
    else if (auto s = SpriteLoaderSlot()(_dir, id, err)) {
        s->id = id;
        return (_sprites[id] = s).get();
    } else {
        _failed["sprite:" + id] = err;
    }
    error = err;
    return nullptr;
}

// Like GetSprite, but failures are not remembered: each call for a missing sound runs the loader
// again.
AudioClip* Assets::GetClip(const std::string& id, std::string& error) {
    if (auto it = _clips.find(id); it != _clips.end()) return it->second.get();
    std::string err;
    if (!SafeId(id)) err = "sound id '" + id + "' is not a content name";
    else if (!ClipLoaderSlot()) err = "sound '" + id + "': no sound loader installed";
    else if (auto c = ClipLoaderSlot()(_dir, id, err)) {
        c->id = id;
        return (_clips[id] = c).get();
    }
    error = err;
    return nullptr;
}

// Reads the file's fields into a new asset and caches it only if every field was accepted. All
// field errors are gathered and returned together, one per line. A failed asset is not remembered,
// so the next call reads the file again.
DataAsset* Assets::GetData(const std::string& id, std::string& error) {
    if (auto it = _data.find(id); it != _data.end()) return it->second.get();
    auto fail = [&](const std::string& e) -> DataAsset* {
        error = e;
        return nullptr;
    };
    if (!SafeId(id)) return fail("data asset id '" + id + "' is not a content name");
    // Also catches longer loops: if A names B and B names A, the inner request for A arrives while
    // A is still listed.
    if (Loading().count(id)) return fail("data asset '" + id + "' refers to itself");
    auto path = _dir / "assets" / (id + ".json");
    std::ifstream in(path);
    if (!in) return fail("data asset '" + id + "' not found (" + path.string() + ")");
    std::stringstream ss;
    ss << in.rdbuf();
    // The last two arguments turn off exceptions, so bad text gives a discarded value, and allow
    // comments in the file.
    Json j = Json::parse(ss.str(), nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) return fail(path.string() + ": not valid JSON");
    if (!j.contains("type") || !j["type"].is_string()) return fail(path.string() + ": needs a \"type\" string");
    const TypeInfo* t = TypeRegistry::Get().Find(j["type"].get<std::string>());
    if (!t || !t->isDataAsset) return fail(path.string() + ": '" + j["type"].get<std::string>() + "' is not a data asset type");
    auto asset = t->createAsset();
    asset->id = id;
    AssetContext ctx(*this, path.string());
    Loading().insert(id);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* f = t->FindField(it.key());
        if (!f) {
            ctx.Error("unknown field '" + it.key() + "' of " + t->name);
            continue;
        }
        ctx.PushField(it.key());
        // Data asset types register with their own type, so the asset pointer is exact.
        f->read(dynamic_cast<void*>(asset.get()), it.value(), ctx);
        ctx.PopField();
    }
    // Removed before the error check, so a failed asset can be requested again without being taken
    // for a cycle.
    Loading().erase(id);
    if (!ctx.errors.empty()) {
        std::string all;
        for (auto& e : ctx.errors) all += (all.empty() ? "" : "\n") + e;
        return fail(all);
    }
    return (_data[id] = asset).get();
}

}  // namespace engine
