#include "sprites/RectTools.h"

void MoveRectTo(int32_t X, int32_t Y, TRect& R) {
    const int32_t width = R.Right - R.Left;
    const int32_t height = R.Bottom - R.Top;
    R.Left = X;
    R.Top = Y;
    R.Right = X + width;
    R.Bottom = Y + height;
}

int32_t RectWidth(const TRect& R) { return R.Right - R.Left; }
int32_t RectHeight(const TRect& R) { return R.Bottom - R.Top; }

bool RectContains(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
