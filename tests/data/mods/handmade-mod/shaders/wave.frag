#pragma header
uniform float uTime;
uniform float uStrength;

void main()
{
    vec2 uv = openfl_TextureCoordv;
    uv.x += sin(uv.y * 12.0 + uTime * 3.0) * 0.01 * uStrength;
    gl_FragColor = flixel_texture2D(bitmap, uv);
}
