#pragma once
// Stand-in declaration until the high score table lands.
class THighScore {};
