// The SHA-256 digest of texts: the standard's examples, and the digest Qt
// gives for texts of every length around the block size and a large one,
// with and without the processor's SHA instructions.
#include "LibCore/fileutils/hvsha256.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

std::string qt_digest(const std::string& text) {
    const QByteArray bytes(text.data(), static_cast<int>(text.size()));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::string text_of(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char>((i * 131 + 7) % 256));
    return text;
}

TEST(FilesSha256, TheStandardsExamples) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.digest, sha256_hex(c.text)) << c.text;
        EXPECT_EQ(c.digest, sha256_hex(c.text, false)) << c.text;
    }
}

TEST(FilesSha256, EveryLengthGivesQtsDigest) {
    for (std::size_t size = 0; size <= 200; ++size) {
        const std::string text = text_of(size);
        EXPECT_EQ(qt_digest(text), sha256_hex(text)) << size;
        EXPECT_EQ(qt_digest(text), sha256_hex(text, false)) << size;
    }
    const std::string large = text_of(1 << 20);
    EXPECT_EQ(qt_digest(large), sha256_hex(large));
    EXPECT_EQ(qt_digest(large), sha256_hex(large, false));
}

std::string random_text(std::mt19937& random, std::size_t size) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    return text;
}

// Random bytes of every length up to a few blocks and a few large texts of
// odd lengths: the processor's instructions and the portable code agree.
TEST(FilesSha256, BothWaysAgreeOnRandomTexts) {
    std::mt19937 random(1220);
    for (std::size_t size = 0; size <= 300; ++size) {
        const std::string text = random_text(random, size);
        EXPECT_EQ(sha256_hex(text, false), sha256_hex(text)) << size;
    }
    for (const std::size_t size : {65537u, 1000003u, 2500001u}) {
        const std::string text = random_text(random, size);
        const std::string digest = sha256_hex(text);
        EXPECT_EQ(sha256_hex(text, false), digest) << size;
        EXPECT_EQ(qt_digest(text), digest) << size;
    }
}

}  // namespace
