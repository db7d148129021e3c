// The "stageGrumb" stage: its layers.
#include "stages/GrumbStage.h"

#include "ClientPrefs.h"
#include "PlayState.h"

#include <string>

// Builds a scene of eight enlarged pictures at fixed places and names the same eight for
// preloading. build() adds seven of them from back to front, their horizontal scroll factors
// falling from 1.25 to 1, but only creates the front shrubbery. That one stays in parts until
// addOnTop() adds it, so build() has to run first.
void GrumbStage::files(StageFiles& out, const StageFiles::For&) {
    for (const char* image : {"sky", "clouds", "cityLeft", "cityRight", "shrubbery", "park", "chair", "frontShrubbery"})
        out.images.push_back(std::string("stages/stageGrumb/") + image);
}

void GrumbStage::build() {
    auto layer = [](const char* image, double x, double sx) {
        Ref<BGSprite> s = make<BGSprite>(Dynamic(std::string("stages/stageGrumb/") + image), x, 0, sx, 1);
        s->antialiasing = ClientPrefs::globalAntialiasing;
        s->scale->set(1.5, 1.5);
        // In Flixel this makes x the left edge of the enlarged picture; without it the picture
        // would grow about its centre.
        s->updateHitbox();
        return s;
    };
    parts.sky = layer("sky", 130, 1.25);
    parts.clouds = layer("clouds", 103, 1.2);
    parts.cityLeft = layer("cityLeft", 83, 1.15);
    parts.cityRight = layer("cityRight", 48, 1.15);
    parts.shrubbery = layer("shrubbery", 53, 1.1);
    parts.park = layer("park", 0, 1);
    parts.chair = layer("chair", 0, 1);
    for (const Ref<BGSprite>& s :
         {parts.sky, parts.clouds, parts.cityLeft, parts.cityRight, parts.shrubbery, parts.park, parts.chair})
        game.add(s);
    parts.frontShrubbery = layer("frontShrubbery", -51, 0.9);
}

void GrumbStage::addOnTop() {
    if (parts.frontShrubbery) game.add(parts.frontShrubbery);
}
