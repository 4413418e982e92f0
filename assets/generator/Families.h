// The resource families of the pack. Each adds its files to the pack; the makers
// they register run later, possibly on several threads, so they share nothing
// mutable.
#pragma once

#include "assets/generator/Pack.h"

namespace assets {

void addSoundEffects(Pack& pack);     // the registered effects, except the pets' voices
void addPetVoices(Pack& pack);        // sound/expression/…
void addMusic(Pack& pack);            // sound/background<n>.mp3
void addBasePictures(Pack& pack);     // base/, pen/, page dots
void addButtonPictures(Pack& pack);   // button/…, show/changeBg.png
void addWelcomePictures(Pack& pack);  // welcome/…
void addWelcomeScenery(Pack& pack);   // welcome/skeleton/…
void addDialogs(Pack& pack);          // forParent/…, infoDialog/…
void addSurveys(Pack& pack);          // playerSurvey/…: JSON layouts and their pictures
void addHairTufts(Pack& pack);        // haircut/model<n>/hairs/…, haircut/hair_none.png
void addToolbar(Pack& pack);          // haircut/toolbar/…
void addSalon(Pack& pack);            // the room, the chair, the toolbar's base, the bubble
void addParticles(Pack& pack);        // particles/…
void addShowBackdrops(Pack& pack);    // show/001 … show/003
void addPets(Pack& pack);             // haircut/model<n>/: skeletons, hair layouts, face masks, poses

}  // namespace assets
