/*
 * The FreeType modules of the browser build: the game opens one TrueType font
 * (Liberation Sans, embedded) and renders its glyphs hinted, in one colour without shades,
 * through SDL2_ttf. Every other font format, the auto-hinter and the other renderers stay out;
 * their code is then never linked. Copied over FreeType's own list by cmake/ThirdParty.cmake.
 */

FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )

/* EOF */
