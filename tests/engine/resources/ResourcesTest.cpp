// Resources read from a scratch folder and from the committed game resources.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/resources/ImageSizes.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Builds a small resource tree in a temporary folder and checks how engine::Resources finds,
// measures and refuses entries in it. The helpers assemble PNG and WAV bytes by hand, so the sizes
// and lengths expected by the tests follow from the numbers passed in. SetUp writes the tree
// before each test and TearDown deletes it. The last test leaves the scratch folder and reads the
// committed game resources through a headless engine.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Lowest byte first, as WAV fields are stored: le(16, 2) gives 10 00 in hex. At most 4 bytes may
// be asked for, since a shift by 32 is undefined for this type.
std::string le(std::uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xff);
    return text;
}

std::string be32(std::uint32_t value) {
    std::string text;
    for (int i = 3; i >= 0; --i) text += static_cast<char>((value >> (8 * i)) & 0xff);
    return text;
}

// Signature plus one IHDR chunk, 33 bytes in all, with the width at offset 16 and the height at
// 20. The nine zeros fill the five remaining header fields and the checksum, so a reader that
// verified the checksum would not accept it.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) + std::string(9, '\0');
}

// 16-bit mono PCM with an odd-sized chunk before the data, which must be skipped with its pad byte.
std::string wav(std::uint32_t sampleRate, std::uint32_t samples) {
    const std::string fmt = "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(sampleRate, 4) + le(sampleRate * 2, 4) +
                            le(2, 2) + le(16, 2);
    // The chunk size says 3 and leaves out the pad byte. A reader that steps by the size alone
    // lands one byte early and misses "data".
    const std::string list = "LIST" + le(3, 4) + "abc" + std::string(1, '\0');
    const std::string data = "data" + le(samples * 2, 4) + std::string(samples * 2, '\0');
    const std::string body = "WAVE" + fmt + list + data;
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

class ResourcesTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder. The
    // order of these members matters, as each is built from the one before.
    fs::path scratch = fs::temp_directory_path() / ("brixel-resources-" + std::to_string(::getpid()));
    fs::path root = scratch / "resources";
    engine::Resources resources{root};

    void SetUp() override {
        writeFile(root / "Texts/level.json", R"({"a": 1})");
        writeFile(root / "Texts/level.txt", "shadowed by the json");
        writeFile(root / "Texts/notes.txt", "plain words");
        // The explicit length is needed because the literal starts with a NUL and would otherwise
        // give an empty string.
        writeFile(root / "Texts/blob.bytes", std::string("\0\1\2", 3));
        writeFile(root / "Sprites/Wide.png", pngHeader(300, 120) + "rest of the image");
        writeFile(root / "Sprites/Broken.png", "GIF89a not a png at all, long enough");
        writeFile(root / "Audio/Set/b.wav", wav(8000, 4000));
        // Written after b.wav, so creation order cannot pass for sorting by name.
        writeFile(root / "Audio/Set/a.wav", wav(8000, 2000));
        writeFile(root / "Audio/Set/readme.txt", "not a clip");
        // The header promises 16000 data bytes, but the cut leaves 1060 bytes in total. Headers
        // take 56 of them, so 1004 data bytes remain, about 0.0628 s, within the tolerance used
        // below.
        writeFile(root / "Audio/Truncated.wav", wav(8000, 8000).substr(0, 44 + 8 + 8 + 1000));
        // A real file just outside the root, so the escaping paths have something to reach.
        writeFile(scratch / "secret.txt", "outside");
    }
    void TearDown() override { fs::remove_all(scratch); }
};

TEST_F(ResourcesTest, TextsAreFoundByPathWithoutExtension) {
    EXPECT_EQ(resources.text("Texts/level"), R"({"a": 1})");
    EXPECT_EQ(resources.text("Texts/notes"), "plain words");
    EXPECT_EQ(resources.text("Texts/blob"), std::string("\0\1\2", 3));
}

TEST_F(ResourcesTest, SpriteSizeComesFromThePngHeader) {
    EXPECT_EQ(resources.spriteSize("Sprites/Wide"), (engine::PixelSize{300, 120}));
    EXPECT_EQ(resources.sprite("Sprites/Wide")->file, root / "Sprites/Wide.png");

    testsupport::LogCapture log;
    EXPECT_FALSE(resources.spriteSize("Sprites/Broken"));
    EXPECT_TRUE(log.contains("not a PNG image"));
}

TEST_F(ResourcesTest, ClipLengthComesFromTheWavHeader) {
    const auto clip = resources.clip("Audio/Set/b");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Audio/Set/b");
    EXPECT_DOUBLE_EQ(clip->length, 0.5);
    // A cut-off file plays only the samples it holds: 1000 bytes at 16000 bytes per second.
    EXPECT_NEAR(resources.clip("Audio/Truncated")->length, 1000.0 / 16000, 1e-3);
}

TEST_F(ResourcesTest, ClipsOfAFolderAreSortedByName) {
    const auto clips = resources.clipsIn("Audio/Set");
    // Two and not three: readme.txt in the same folder is no clip.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].name, "Audio/Set/a");
    EXPECT_DOUBLE_EQ(clips[0].length, 0.25);
    EXPECT_EQ(clips[1].name, "Audio/Set/b");
}

TEST_F(ResourcesTest, MissingResourcesAreEmptyWithOneLogLineNamingThePath) {
    testsupport::LogCapture log;
    EXPECT_FALSE(resources.text("Texts/none"));
    EXPECT_FALSE(resources.sprite("Sprites/None"));
    EXPECT_FALSE(resources.clip("Audio/None"));
    EXPECT_TRUE(resources.clipsIn("Audio/NoFolder").empty());
    // One line for each of the four lookups, in call order, so index 0 belongs to the text and
    // index 3 to the folder.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_NE(log.lines()[0].find((root / "Texts/none").string()), std::string::npos);
    EXPECT_NE(log.lines()[3].find((root / "Audio/NoFolder").string()), std::string::npos);
}

TEST_F(ResourcesTest, PathsLeavingTheFolderAreRefused) {
    for (const std::string& path : std::vector<std::string>{"../secret", "Texts/../../secret", "/etc/hostname", (scratch / "secret").string(), ""}) {
        // A fresh capture for each path, so an earlier refusal cannot satisfy the check.
        testsupport::LogCapture log;
        EXPECT_FALSE(resources.text(path)) << path;
        EXPECT_TRUE(log.contains("refused resource path")) << path;
    }
    // This path leads back into the root, to a folder that holds two clips, and is still refused
    // for stepping outside on the way.
    EXPECT_TRUE(resources.clipsIn("../resources/Audio/Set").empty());
}

TEST(GameResourcesTest, CommittedSpritesAndClipsAreReadable) {
    engine::Engine engine{testsupport::headlessOptions()};
    auto& resources = engine::Resources::of(engine);
    EXPECT_EQ(resources.spriteSize("Sprites/Coin"), (engine::PixelSize{96, 96}));
    EXPECT_NEAR(resources.clip("Audio/pop_1")->length, 5513.0 / 22050, 1e-6);
    EXPECT_GE(resources.clipsIn("Audio").size(), 20u);
    // Asking the same engine again must give the same object, not a second one.
    EXPECT_EQ(&resources, &engine::Resources::of(engine));

    engine::serveImageSizesFromResources();
    auto& image = engine.createObject("Coin").addComponent<engine::Image>("Sprites/Coin");
    ASSERT_TRUE(image.setNativeSize());
    EXPECT_EQ(image.object().rect().size, (engine::Vec2{96, 96}));
}

}  // namespace
