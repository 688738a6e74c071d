import { Phone } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPhone = lucideDrawing(Phone, "qvPhone");
