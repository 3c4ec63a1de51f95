// post_close TITLE: posts WM_CLOSE to the top-level window with that title, as the taskbar's
// "Close window" or a tool that ends a program does. Exit code 1 when there is no such window.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window)
        return 1;
    return PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
}
