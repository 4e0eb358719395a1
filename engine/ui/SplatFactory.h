// Makes splats by name from the templates of splat files, at a position and
// with an optional end callback; its children are the live splats, and
// expired ones wait in a pool for reuse.
#pragma once

#include "engine/core/Group.h"
#include "engine/ui/Splat.h"
#include "engine/ui/SplatTemplate.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SplatFactory : public Group {
public:
    SplatFactory();
    // Frees the live and pooled splats without firing their callbacks.
    ~SplatFactory() override;

    // Reads a splat file; a name given again replaces the earlier template.
    // False when the file cannot be opened or an error stopped the reading;
    // the templates completed before the error stay. A template whose
    // picture or font does not load is dropped, in one line on standard
    // error, and the reading goes on.
    bool load(const std::string& path);
    // Loads the template's picture and font through the engine's caches,
    // then keeps it under the name. A picture or font that does not load
    // throws engine::Exception naming it and why (as a layout names it),
    // and nothing is kept.
    void addTemplate(const std::string& name, const SplatTemplate& splatTemplate);
    const SplatTemplate* findTemplate(const std::string& name) const;
    // A splat of the named template at (x, y), moved horizontally so that it
    // starts inside the window; none when no template has the name.
    Splat* spawn(const std::string& name, float x, float y, Splat::EndCallback endCallback = nullptr,
        std::intptr_t argument = 0);

    std::size_t poolSize() const { return m_pool.size(); }

    // Updates the live splats with the factory's own context, then fires the
    // end callbacks of those expired and puts them into the pool.
    void update(UpdateContext& context) override;
    // Empty bounds, never gathered from the splats.
    void computeBounds() override;

private:
    // A pooled splat, or a new one.
    Splat* takeSplat();
    // The velocity, acceleration and scales drawn from the template's
    // ranges; the fades, force and destination copied.
    static void drawMotion(Splat& splat, const SplatTemplate& t);
    // The template's picture, then its text over it.
    static void showPictureOrText(Splat& splat, const SplatTemplate& t);
    // The x at which the whole splat starts inside the window horizontally.
    float insideWindow(const Splat& splat, float x) const;

    std::map<std::string, SplatTemplate> m_templates;
    std::vector<engine::RefPtr<Splat>> m_made; // every splat made, live or pooled
    std::vector<Splat*> m_pool; // the expired, last in first out
};
