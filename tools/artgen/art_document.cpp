/*
 * Turns art source text into sprite, swap and animation definitions, and looks them up afterwards.
 * addSource walks the expanded lines with a small per-file state, and the first word of a line
 * picks the branch that reads it. Sprites of the three kinds share one path: startSprite copies
 * the file state and reads the options, the branch reads any body, and addSprite stores the result
 * under a unique name. Names of other sprites, frames and swaps are kept as text without a check
 * here, so they may refer to things defined later. Bad input throws ArtError with its location,
 * and whatever was added before that stays in the document.
 */
#include "tools/artgen/art_document.h"

#include <cctype>

#include "tools/artgen/expression.h"

namespace artgen {

namespace {

// Settings that 'atlas' and 'set' lines leave for the sprites below them. Each addSource call
// starts with a new one, so nothing carries over between files, and a change does not touch
// sprites already read.
struct FileState {
    std::string atlas;
    bool outline = false;
    std::string outlineColour = "outline";
    bool trim = false;
};

// Leaves out '*', which expandFrameList takes as a repeat mark. The cast is needed because isalnum
// is undefined for negative char values.
bool isValidName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/' || c == '-' || c == '.')) return false;
    return true;
}

// Reads one setting or transform starting at words[i]; returns how many words it took, 0 if
// words[i] is not one.
std::size_t readOption(const std::vector<std::string>& words, std::size_t i, SpriteDefinition& sprite,
                       const SourceLocation& where) {
    const std::string& key = words[i];
    // Must run before number or any direct read of words, as those index without a check. With i =
    // 0 and count = 2 the last word read is words[2], so at least 3 words are needed.
    auto need = [&](std::size_t count) {
        if (i + count >= words.size()) throw ArtError(where, "'" + key + "' needs " + std::to_string(count) + " values");
    };
    auto number = [&](std::size_t k) { return evaluateInt(words[i + k], where); };
    if (key == "pivot") {
        need(2);
        sprite.settings.pivot = IntPoint{number(1), number(2)};
        return 3;
    }
    if (key == "point") {
        need(3);
        // A point named again replaces the earlier one.
        sprite.settings.points[words[i + 1]] = IntPoint{number(2), number(3)};
        return 4;
    }
    if (key == "outline") {
        // Goes into the sprite's own settings, apart from the file-wide default that startSprite
        // keeps in fileOutline.
        sprite.settings.outline = true;
        return 1;
    }
    if (key == "nooutline") {
        sprite.settings.outline = false;
        return 1;
    }
    if (key == "outlinecolour") {
        need(1);
        sprite.settings.outlineColour = words[i + 1];
        return 2;
    }
    if (key == "trim") {
        sprite.settings.trim = true;
        return 1;
    }
    if (key == "notrim") {
        sprite.settings.trim = false;
        return 1;
    }
    if (key == "border") {
        need(4);
        sprite.settings.border = std::array<int, 4>{number(1), number(2), number(3), number(4)};
        return 5;
    }
    if (key == "swap") {
        need(1);
        // Only the name is stored. resolveSwap is what turns a swap name into character pairs.
        sprite.transform.swap = words[i + 1];
        return 2;
    }
    if (key == "mirror") {
        sprite.transform.mirror = true;
        return 1;
    }
    if (key == "flip") {
        sprite.transform.flip = true;
        return 1;
    }
    if (key == "offset") {
        need(2);
        sprite.transform.offset = IntPoint{number(1), number(2)};
        return 3;
    }
    if (key == "size") {
        need(2);
        // Not checked for sign here. The 'draw' branch rejects a size that is not positive once
        // the whole body is read.
        sprite.width = number(1);
        sprite.height = number(2);
        return 3;
    }
    if (key == "from") {
        need(1);
        sprite.source = words[i + 1];
        return 2;
    }
    // Zero leaves the decision to the caller: readOptions treats it as an error, while a 'draw'
    // body takes the line as a drawing command.
    return 0;
}

void readOptions(const std::vector<std::string>& words, std::size_t first, SpriteDefinition& sprite,
                 const SourceLocation& where) {
    // Several options may share a line. For 'pivot 4 7 mirror' i goes from 0 to 3 to 4. The loop
    // moves on because a result of 0 throws.
    for (std::size_t i = first; i < words.size();) {
        const std::size_t used = readOption(words, i, sprite, where);
        if (used == 0) throw ArtError(where, "unknown option '" + words[i] + "'");
        i += used;
    }
}

bool readSetting(const std::string& value, const SourceLocation& where) {
    if (value == "on") return true;
    if (value == "off") return false;
    throw ArtError(where, "expected 'on' or 'off', not '" + value + "'");
}

// Does the work common to 'sprite', 'draw' and 'derive': words[1] is the name and the options
// start at words[2]. The caller still has to read any body and call addSprite.
SpriteDefinition startSprite(const std::vector<std::string>& words, const SourceLine& line, const FileState& state,
                             SpriteKind kind) {
    if (words.size() < 2) throw ArtError(line.where, "'" + words[0] + "' needs a sprite name");
    SpriteDefinition sprite;
    sprite.name = words[1];
    if (!isValidName(sprite.name)) throw ArtError(line.where, "'" + sprite.name + "' is not a usable sprite name");
    sprite.kind = kind;
    sprite.where = line.where;
    sprite.atlas = state.atlas;
    sprite.fileOutline = state.outline;
    sprite.fileOutlineColour = state.outlineColour;
    sprite.fileTrim = state.trim;
    // Only private sprites may come before the first 'atlas' line. The name has to be set by this
    // point.
    if (!sprite.isPrivate() && sprite.atlas.empty())
        throw ArtError(line.where, "'" + sprite.name + "' comes before any 'atlas' line");
    readOptions(words, 2, sprite, line.where);
    return sprite;
}

}  // namespace

// Expands ranges and repeats, with the repeat applied to each frame and not to the range as a
// whole. 'walk_0..2*2' gives walk_0, walk_0, walk_1, walk_1, walk_2, walk_2.
std::vector<std::string> expandFrameList(const std::vector<std::string>& words, const SourceLocation& where) {
    std::vector<std::string> frames;
    // Taken by value because the repeat mark is cut off the word below.
    for (std::string word : words) {
        int repeat = 1;
        // The last star splits off the repeat before the range is looked at, so a star after '..'
        // is not part of the range's end.
        if (const auto star = word.rfind('*'); star != std::string::npos) {
            repeat = evaluateInt(word.substr(star + 1), where);
            if (repeat < 1) throw ArtError(where, "a frame repeats at least once");
            word = word.substr(0, star);
        }
        std::vector<std::string> names;
        if (const auto dots = word.find(".."); dots != std::string::npos) {
            const std::string left = word.substr(0, dots);
            const std::string right = word.substr(dots + 2);
            // Scans back over the trailing digits and ends at the index of the first one: 5 for
            // 'walk_12'. If it does not move, the left side has no number to start from.
            std::size_t digits = left.size();
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(left[digits - 1]))) --digits;
            if (digits == left.size() || right.empty())
                throw ArtError(where, "a frame range reads 'name_0..5', not '" + word + "'");
            const std::string prefix = left.substr(0, digits);
            const int from = evaluateInt(left.substr(digits), where);
            const int to = evaluateInt(right, where);
            const int step = from <= to ? 1 : -1;
            // Both ends are included and a range may run down, so 'run_3..1' gives 3, 2, 1.
            // Testing after the push serves both directions and gives one frame when the ends are
            // equal.
            for (int v = from;; v += step) {
                // Numbers are written without leading zeros, whatever the source looked like.
                names.push_back(prefix + std::to_string(v));
                if (v == to) break;
            }
        } else {
            names.push_back(word);
        }
        for (const auto& name : names)
            for (int k = 0; k < repeat; ++k) frames.push_back(name);
    }
    return frames;
}

void ArtDocument::addSource(const std::string& text, const std::string& fileName) {
    const auto lines = expandSource(text, fileName);
    FileState state;
    // The 'sprite' and 'draw' branches move i on to their closing 'end', so the step here goes to
    // the line after it.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Stays on the opening line while a body is read, which is why errors about a missing
        // 'end' use it. By then i is past the last line.
        const SourceLine& line = lines[i];
        const auto words = splitWords(line.text);
        // Relies on every line from expandSource holding at least one word.
        const std::string& key = words[0];

        if (key == "atlas") {
            if (words.size() != 2 || !isValidName(words[1])) throw ArtError(line.where, "'atlas' needs one name");
            state.atlas = words[1];
        } else if (key == "set") {
            if (words.size() != 3) throw ArtError(line.where, "'set' reads 'set <what> <value>'");
            if (words[1] == "outline") state.outline = readSetting(words[2], line.where);
            else if (words[1] == "trim") state.trim = readSetting(words[2], line.where);
            else if (words[1] == "outlinecolour") state.outlineColour = words[2];
            else throw ArtError(line.where, "unknown setting '" + words[1] + "'");
        } else if (key == "swap") {
            if (words.size() < 2) throw ArtError(line.where, "'swap' needs a name");
            SwapDefinition swap;
            swap.where = line.where;
            std::size_t k = 2;
            // 'like' counts only straight after the swap's name. Further along it fails the
            // three-character test for a pair.
            if (k < words.size() && words[k] == "like") {
                if (k + 1 >= words.size()) throw ArtError(line.where, "'like' needs a swap name");
                swap.like = words[k + 1];
                k += 2;
            }
            for (; k < words.size(); ++k) {
                const auto& pair = words[k];
                if (pair.size() != 3 || pair[1] != '=')
                    throw ArtError(line.where, "a swap pair reads 'a=b', not '" + pair + "'");
                // 'a=b' maps a to b. If the same left character is given twice, the last pair
                // holds.
                swap.pairs[pair[0]] = pair[2];
            }
            // emplace leaves an existing entry alone and reports false, so swap names are unique
            // over all sources added to the document.
            if (!_swaps.emplace(words[1], swap).second)
                throw ArtError(line.where, "swap '" + words[1] + "' is defined twice");
        } else if (key == "derive") {
            SpriteDefinition sprite = startSprite(words, line, state, SpriteKind::Derive);
            // A derived sprite has no body, so its source must be named on the same line.
            if (sprite.source.empty()) throw ArtError(line.where, "'derive' needs 'from <sprite>'");
            addSprite(std::move(sprite));
        } else if (key == "sprite") {
            SpriteDefinition sprite = startSprite(words, line, state, SpriteKind::Grid);
            bool inGrid = false;
            bool closed = false;
            for (++i; i < lines.size(); ++i) {
                const auto rowWords = splitWords(lines[i].text);
                // Tested before anything else, so a lone 'end' closes the sprite even among grid
                // rows.
                if (rowWords.size() == 1 && rowWords[0] == "end") {
                    closed = true;
                    break;
                }
                if (inGrid) {
                    if (rowWords.size() != 1) throw ArtError(lines[i].where, "a grid row has no spaces");
                    if (sprite.rows.empty()) sprite.firstRow = lines[i].where;
                    sprite.rows.push_back(rowWords[0]);
                } else if (rowWords.size() == 1 && rowWords[0] == "grid") {
                    inGrid = true;
                } else {
                    // Options belong before 'grid'. After it, a line of several words is an error
                    // and a single word such as 'trim' is taken as a row.
                    readOptions(rowWords, 0, sprite, lines[i].where);
                }
            }
            if (!closed) throw ArtError(line.where, "sprite '" + sprite.name + "' has no 'end'");
            if (sprite.rows.empty()) throw ArtError(line.where, "sprite '" + sprite.name + "' has no grid rows");
            addSprite(std::move(sprite));
        } else if (key == "draw") {
            SpriteDefinition sprite = startSprite(words, line, state, SpriteKind::Draw);
            bool closed = false;
            for (++i; i < lines.size(); ++i) {
                const auto opWords = splitWords(lines[i].text);
                if (opWords.size() == 1 && opWords[0] == "end") {
                    closed = true;
                    break;
                }
                // A grid inside a drawing closes with 'endgrid', because 'end' closes the drawing.
                // The words of the 'grid' line are kept with the command, next to its rows.
                if (opWords[0] == "grid") {
                    DrawCommand command{lines[i].where, opWords, {}};
                    bool gridClosed = false;
                    for (++i; i < lines.size(); ++i) {
                        const auto rowWords = splitWords(lines[i].text);
                        if (rowWords.size() == 1 && rowWords[0] == "endgrid") {
                            gridClosed = true;
                            break;
                        }
                        if (rowWords.size() != 1) throw ArtError(lines[i].where, "a grid row has no spaces");
                        command.rows.push_back(rowWords[0]);
                    }
                    if (!gridClosed) throw ArtError(command.where, "'grid' has no 'endgrid'");
                    sprite.commands.push_back(std::move(command));
                } else if (readOption(opWords, 0, sprite, lines[i].where) > 0) {
                    // Starts again at word 0, though the test above has already applied the first
                    // option. That is harmless because options only assign values, and it picks up
                    // the others on the line.
                    readOptions(opWords, 0, sprite, lines[i].where);
                } else {
                    // The command is stored as plain words, so an unknown one is not noticed here.
                    sprite.commands.push_back({lines[i].where, opWords, {}});
                }
            }
            if (!closed) throw ArtError(line.where, "drawing '" + sprite.name + "' has no 'end'");
            // Checked after the body because 'size' may stand on the opening line or on any option
            // line inside.
            if (sprite.width <= 0 || sprite.height <= 0)
                throw ArtError(line.where, "drawing '" + sprite.name + "' needs 'size <w> <h>'");
            addSprite(std::move(sprite));
        } else if (key == "anim") {
            if (words.size() < 2) throw ArtError(line.where, "'anim' needs a name");
            if (state.atlas.empty()) throw ArtError(line.where, "animation '" + words[1] + "' comes before any 'atlas' line");
            AnimationDefinition anim;
            anim.name = words[1];
            anim.atlas = state.atlas;
            anim.where = line.where;
            std::vector<std::string> frameWords;
            // The playback words may stand anywhere among the frames. Reading the fps value
            // advances k, so the number is not taken for a frame.
            for (std::size_t k = 2; k < words.size(); ++k) {
                if (words[k] == "fps" && k + 1 < words.size()) {
                    anim.fps = evaluate(words[++k], line.where);
                    if (anim.fps <= 0) throw ArtError(line.where, "an animation needs a positive fps");
                } else if (words[k] == "loop") {
                    anim.loop = true;
                } else if (words[k] == "once") {
                    anim.loop = false;
                } else {
                    frameWords.push_back(words[k]);
                }
            }
            anim.frames = expandFrameList(frameWords, line.where);
            if (anim.frames.empty()) throw ArtError(line.where, "animation '" + anim.name + "' has no frames");
            // The same name may be used in different atlases. The line break keeps the two parts
            // apart, since words from a single line cannot contain one.
            if (!_animationKeys.insert(anim.atlas + "\n" + anim.name).second)
                throw ArtError(line.where, "animation '" + anim.name + "' is defined twice");
            _animations.push_back(anim);
        } else {
            throw ArtError(line.where, "unknown line '" + key + "'");
        }
    }
}

void ArtDocument::addSprite(SpriteDefinition sprite) {
    // Names are unique over the whole document, whatever the atlas or file.
    if (const auto* earlier = findSprite(sprite.name))
        throw ArtError(sprite.where, "sprite '" + sprite.name + "' is already defined at " + earlier->where.file + ":" +
                                         std::to_string(earlier->where.line));
    // Must come before the push, when the size is still the position the new sprite will get, and
    // before the move, which may empty the name.
    _spriteIndex[sprite.name] = _sprites.size();
    _sprites.push_back(std::move(sprite));
}

// Returns null for an unknown name. The index holds positions and not pointers, so it stays right
// as _sprites grows.
const SpriteDefinition* ArtDocument::findSprite(const std::string& name) const {
    const auto it = _spriteIndex.find(name);
    return it == _spriteIndex.end() ? nullptr : &_sprites[it->second];
}

// Follows 'like' from the named swap to its base and merges the pairs. If base has a=b c=d and the
// named swap is like base with a=x, the result maps a to x and c to d.
std::map<char, char> ArtDocument::resolveSwap(const std::string& name, const SourceLocation& where) const {
    std::map<char, char> pairs;
    std::vector<const SwapDefinition*> chain;
    std::string current = name;
    // A swap without 'like' ends the chain, and an empty name gives an empty map.
    while (!current.empty()) {
        const auto it = _swaps.find(current);
        if (it == _swaps.end()) throw ArtError(where, "unknown swap '" + current + "'");
        // Without this check, two swaps that are like each other would keep the loop going for
        // ever.
        for (const auto* seen : chain)
            if (seen == &it->second) throw ArtError(where, "swap '" + name + "' is 'like' itself");
        chain.push_back(&it->second);
        current = it->second.like;
    }
    // Runs from the base to the named swap so that the closer definition overwrites the one it
    // inherits. Pairs are not chained: a=b and b=c stay two separate entries.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& [from, to] : (*it)->pairs) pairs[from] = to;
    return pairs;
}

}  // namespace artgen
