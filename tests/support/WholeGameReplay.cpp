/*
 * Plays the game from inside its own presentation callback. Each presented frame is first hashed
 * together with its palette, then a stage machine looks at the game's phase and queues keys or
 * clicks for later frames. The stages move forward one at a time, and those that wait for the game
 * do so by its phase, not by a frame number. When the game's loop returns, the sounds and the two
 * files are hashed separately, so a mismatch shows which kind of output changed. The finished
 * record can then be printed as a header.
 */
#include "support/WholeGameReplay.h"

#include "support/Targets.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace testing_support {

namespace {

constexpr int kF12 = 123;

// Reads eight bytes, the last one first, so bytes[0] ends up lowest: 01 02 followed by six zeros
// gives 0x0201. The caller must have eight readable bytes.
uint64_t LittleEndianWord(const uint8_t* bytes) {
    uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = word << 8 | bytes[i];
    return word;
}

ShownFrame Copy(const engine::HeadlessBackend::PresentedFrame& frame) {
    return {frame.pixels, frame.palette};
}

// Writes out the four members in a fixed order, so the digest does not depend on how the entry
// lies in memory.
std::vector<uint8_t> PaletteBytes(const TPalette& palette) {
    std::vector<uint8_t> bytes;
    for (const TPaletteEntry& entry : palette)
        bytes.insert(bytes.end(), {entry.peRed, entry.peGreen, entry.peBlue, entry.peFlags});
    return bytes;
}

// Pads to sixteen digits: 1 becomes 0x0000000000000001u, 19 characters and so well within the
// buffer.
std::string Hex(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxu", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

void Digest::add(const uint8_t* bytes, size_t size) {
    // The length goes in first because the tail is padded with zeros: {1} and {1, 0} both end in
    // the word 1 and differ only by their lengths.
    add(size);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) add(LittleEndianWord(bytes + i));
    uint64_t tail = 0;
    // One to seven remaining bytes form a last word, so 11 22 33 gives 0x332211. With none left a
    // zero word is still added; leaving it out would change the recorded digests.
    for (size_t shift = 0; i < size; ++i, shift += 8) tail |= uint64_t{bytes[i]} << shift;
    add(tail);
}

void Digest::add(uint64_t value) {
    // The old value enters each step, so the order of the calls counts. The product wraps at 64
    // bits and carries upwards only; the shift below brings high bits back down.
    FValue = (FValue ^ value) * 0x9E3779B97F4A7C15u;
    FValue ^= FValue >> 29;
}

WholeGameRecord PlayWholeGame(GameWorld& world) {
    using Stage = WholeGameRecord::Stage;
    using engine::MouseButtonCode;
    TAAForm& form = *world.form;
    auto& backend = world.backend;
    WholeGameRecord record;
    Digest frames;
    std::optional<Target> aimed;

    backend.onPresent = [&](const engine::HeadlessBackend::PresentedFrame& frame) {
        frames.add(frame.pixels.data(), frame.pixels.size());
        const std::vector<uint8_t> palette = PaletteBytes(frame.palette);
        frames.add(palette.data(), palette.size());
        // Counts before testing, so the first checkpoint covers frames 1 to 120, and a game of
        // 1768 frames leaves 14.
        if (++record.frames % WholeGameRecord::kCheckpointFrames == 0)
            record.checkpoints.push_back(frames.value());

        // What the player does, decided from what is shown.
        const double now = backend.virtualMs();
        switch (record.reached) {
        case Stage::FirstTitle:
            // No key: the first picture leaves after 5000 ms of sleeping.
            if (backend.totalSleptMs() >= 5000) {
                record.reached = Stage::SecondTitle;
                // These times count from the frame that changes the stage: Space at 3 s, the three
                // letters from 5 s, Return at 6 s.
                backend.holdKeyAt(now + 3000, vk::Space, 300);
                backend.typeAt(now + 5000, 'A');
                backend.typeAt(now + 5100, 'd');
                backend.typeAt(now + 5200, 'a');
                backend.holdKeyAt(now + 6000, vk::Return, 300);
            }
            break;
        case Stage::SecondTitle:
            // The frame that shows the round's start only changes the stage; roundFrames begins
            // with the next one.
            if (form.FPhase == phPlaying) record.reached = Stage::Round;
            break;
        case Stage::Round: {
            // Tested before the pending shot is counted, so a shot aimed in the round's last frame
            // stays out of the totals.
            if (form.FPhase != phPlaying) {
                record.reached = Stage::HighScores;
                record.roundScore = form.FScore;
                backend.setKey(kF12, false);
                backend.holdKeyAt(now + 4000, vk::Space, 300);
                break;
            }
            if (++record.roundFrames == 1) record.firstRoundFrame = Copy(frame);
            if (aimed) { // the shot aimed last frame has been fired in this one
                ++record.shots;
                if (aimed->kind == fkUBoot)
                    ++record.submarineHits;
                else
                    ++record.zandrelHits;
                aimed.reset();
            }
            // F12 stays down from the frame that meets all three goals until the phase changes,
            // when it is released above.
            if (record.shots >= 12 && record.reloads >= 1 && record.zandrelHits >= 4)
                backend.setKey(kF12, true);
            // With an empty magazine nothing is aimed; a right click goes out on every tenth round
            // frame until shots are back.
            if (form.FShotsLeft == 0) {
                if (record.roundFrames % 10 == 0) {
                    backend.click(MouseButtonCode::Right);
                    ++record.reloads;
                }
            } else if (record.roundFrames % 12 == 0) {
                // A submarine is preferred to a swimmer. The target is remembered for the next
                // frame, which counts the shot.
                aimed = FindTarget(form, {fkUBoot});
                if (!aimed) aimed = FindSwimmer(form);
                if (aimed) {
                    backend.movePointer(aimed->at.X, aimed->at.Y);
                    backend.click(MouseButtonCode::Left);
                } else {
                    // The side changes every 240 round frames: frame 12 looks to x = 635, frame
                    // 240 to x = 5.
                    backend.movePointer((record.roundFrames / 240) % 2 ? 5 : 635,
                                        240); // look around
                }
            } else if (record.roundFrames % 12 == 1) {
                // One frame after a shot or a look aside the pointer returns to the centre, as
                // long as shots are left.
                backend.movePointer(320, 240);
            }
            break;
        }
        case Stage::HighScores:
            // Overwritten on each frame of the table, so the last one shown is kept. The title
            // counts as reached again only once a table has been seen.
            if (form.FPhase == phHighScore) record.tableFrame = Copy(frame);
            if (form.FPhase == phTitle && record.tableFrame) {
                record.reached = Stage::TitleAgain;
                // Escape held at the second picture (after 5 s on the first) ends the program.
                backend.holdKeyAt(now + 12000, vk::Escape, 2000);
            }
            break;
        case Stage::TitleAgain: break;
        }
    };
    form.Run();
    // The callback refers to this function's local variables, so it must be gone before they are.
    backend.onPresent = nullptr;

    record.framesDigest = frames.value();
    Digest sounds;
    for (const auto& play : backend.soundsPlayed()) {
        sounds.add(static_cast<uint64_t>(play.index));
        // Rounding removes floating-point noise: a time of 50/3 ms becomes the whole number 1000.
        sounds.add(static_cast<uint64_t>(std::llround(play.timeMs * 60))); // in exact 1/60000 s
    }
    record.soundsDigest = sounds.value();
    Digest files;
    // Read after the loop has ended, in a fixed order that is part of the digest.
    for (const char* name : {"Zandrel.ini", "Highscore.dat"}) {
        const std::string bytes = ReadText(world.folder.path() / name);
        files.add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    record.filesDigest = files.value();
    return record;
}

std::string DigestHeader(const WholeGameRecord& record) {
    std::ostringstream text;
    text << "#pragma once\n"
            "// What the seeded whole-game replay showed, played and wrote, recorded on x86-64. "
            "Every\n"
            "// build must replay it alike. After a deliberate change to what the game shows, "
            "record\n"
            "// it again: build/tests/replay/zandrel-replay > tests/support/WholeGameDigest.h\n"
            "#include <cstdint>\n\n"
            "namespace testing_support::kept_replay {\n\n"
         << "inline constexpr uint64_t kFrames = " << record.frames << ";\n"
         << "// The frames' digest after every " << WholeGameRecord::kCheckpointFrames
         << " frames.\n"
         << "inline constexpr uint64_t kCheckpoints[] = {";
    // A new line starts at every third value, at indices 0, 3, 6 and so on.
    for (size_t i = 0; i < record.checkpoints.size(); ++i)
        text << (i % 3 == 0 ? "\n    " : " ") << Hex(record.checkpoints[i]) << ",";
    text << "\n};\n"
         << "inline constexpr uint64_t kFramesDigest = " << Hex(record.framesDigest) << ";\n"
         << "inline constexpr uint64_t kSoundsDigest = " << Hex(record.soundsDigest) << ";\n"
         << "inline constexpr uint64_t kFilesDigest = " << Hex(record.filesDigest) << ";\n\n"
         << "} // namespace testing_support::kept_replay\n";
    return text.str();
}

} // namespace testing_support
