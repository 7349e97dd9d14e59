#pragma once

#include <EComponent.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace editor_test
{
// A synthesised mouse event on c at (x, y), pressed at (x, y) unless a press position is given.
juce::MouseEvent mouseAt(juce::Component& c, float x, float y, juce::ModifierKeys mods = {},
                         juce::Point<float> pressedAt = {-1.0e9f, -1.0e9f});

juce::ModifierKeys alt();

juce::MouseWheelDetails wheel(float deltaY);

// One call a control made on its callback.
struct Call
{
    std::string name;
    int paramIndex;
    float value; // for valueChanged; the x of the position for interactionStarted
    float y;     // the y of the position for interactionStarted

    bool operator==(const Call& other) const;
};
std::ostream& operator<<(std::ostream& os, const Call& c);

class RecordingCallback : public OMUICallback
{
public:
    void valueChanged(EComponent* sender, int paramIndex, float value) override;
    void mouseEntered(EComponent* sender, int paramIndex) override;
    void mouseExited(EComponent* sender, int paramIndex) override;
    void interactionStarted(EComponent* sender, int paramIndex, juce::Point<float> position) override;
    void interactionEnded(EComponent* sender, int paramIndex) override;
    float getDefaultValue(int paramIndex) override;
    void beginGesture(EComponent* sender, int paramIndex) override;
    void endGesture(EComponent* sender, int paramIndex) override;

    std::vector<std::string> names() const;
    std::vector<float> reportedValues() const;

    std::vector<Call> calls;
    std::vector<EComponent*> senders;
    float defaultValue = 0.0f;
};

// Installed as a component's cached image, it hears of every repaint of the component and of
// its children (which pass their areas up), without drawing anything itself.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++wholeRepaints;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.push_back(area);
        return true;
    }
    void releaseResources() override {}

    void clear()
    {
        wholeRepaints = 0;
        areas.clear();
    }

    int wholeRepaints = 0;
    std::vector<juce::Rectangle<int>> areas;
};

// What a painting drew, recorded on the way to a software renderer (which still draws it).
struct DrawnImage
{
    const juce::ImagePixelData* pixels;
    juce::AffineTransform transform;
    float opacity;
};

struct FilledArea
{
    juce::Rectangle<float> area;
    juce::Colour colour;
};

struct DrawnGlyph
{
    int glyph;
    float x, y; // baseline position
    float fontHeight;
    juce::Colour colour;
};

class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit RecordingContext(const juce::Image& target) : LowLevelGraphicsSoftwareRenderer(target) {}

    void drawImage(const juce::Image& image, const juce::AffineTransform& t) override;
    void fillRect(const juce::Rectangle<int>& r, bool replace) override;
    void fillRect(const juce::Rectangle<float>& r) override;
    void fillRectList(const juce::RectangleList<float>& list) override;
    void fillPath(const juce::Path& path, const juce::AffineTransform& t) override;
    void drawGlyph(int glyphNumber, const juce::AffineTransform& t) override;

    std::vector<DrawnImage> images;
    std::vector<FilledArea> rects;
    std::vector<FilledArea> paths; // bounds of each filled (or stroked) path
    std::vector<DrawnGlyph> glyphs;

private:
    juce::Colour currentColour();
};

// Paints c (not its children) into a fresh transparent image of its size, recording the calls.
struct Painting
{
    explicit Painting(juce::Component& c);

    juce::Image image;
    std::unique_ptr<RecordingContext> context;
};

// The glyph numbers the font gives a text.
std::vector<int> glyphsOf(const juce::Font& font, const juce::String& text);

// A font on the embedded semi-bold typeface.
juce::Font embeddedFont();
} // namespace editor_test
